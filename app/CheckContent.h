// tidyrooms --check-content: loads every scene and template the game uses and checks the room
// tables against the content; one line per problem, then a summary.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace app {

// Returns the number of problems found, printing them to `out`.
int CheckContent(const std::filesystem::path& assets, std::ostream& out);

} // namespace app

// The content check's look at the pictures: every PNG file decoded, one row of every drawing made at its
// own size, the label fonts opened; what would only fail once drawn is found before a player meets it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

// One line per problem, each naming the file or the resource.
std::vector<std::string> PictureProblems(engine::Runtime& runtime);

} // namespace app

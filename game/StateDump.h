// The game's class-level state as JSON, for state dumps and bug reports.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json DumpClassState();

} // namespace game

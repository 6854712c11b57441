// The game's class-level state, every class's list of its fields together: each run of the game
// starts from the values at application start, and state dumps and bug reports show it as JSON.
#pragma once

#include <nlohmann/json.hpp>

namespace game {

// Every class-level field back to its value at application start.
void ResetGameState();
nlohmann::json DumpClassState();

} // namespace game

// What every run of the application does before its first frame, shared by the program, the
// tests and the benchmarks.
#pragma once

#include <memory>

#include "engine/core/Registry.h"

namespace app {

// The engine's component classes only (engine tests).
std::unique_ptr<engine::ComponentRegistry> MakeEngineRegistry();
// The engine's and the game's.
std::unique_ptr<engine::ComponentRegistry> MakeRegistry();
// The game's class-level state as at application start.
void ResetGameState();

} // namespace app

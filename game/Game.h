// The game's entry points for the application: its component classes and its class-level
// state, which starts fresh with every run of the application.
#pragma once

#include <optional>

#include "engine/base/Result.h"

namespace engine {
class ComponentRegistry;
class Runtime;
} // namespace engine

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);
// Every class-level field back to its value at application start.
void ResetGameState();

// The scene every run loads first: it creates the objects that live for the whole run.
inline constexpr const char* StartupScene = "Intro";

// Starts a run: the start-up scene now, then the game's first scene, or straight into a room
// (1 to 8) for testers.
engine::Result<void> Boot(engine::Runtime& runtime, std::optional<int> room = std::nullopt);

} // namespace game

// The game's entry points for the application: its component classes and the start of a run.
#pragma once

#include <optional>

#include "engine/base/Result.h"
#include "game/scene/SceneObjects.h"
#include "game/scene/SceneObjects.h"

namespace engine {
class ComponentRegistry;
class Runtime;
} // namespace engine

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);
// Starts a run: the start-up scene now, then the game's first scene, or straight into a room
// (1 to 8) for testers.
engine::Result<void> Boot(engine::Runtime& runtime, std::optional<int> room = std::nullopt);

} // namespace game

/*
 * Builds the component registry in two layers, the engine's classes first and the game's added to
 * the same object, which the caller then owns.
 */
#include "app/Startup.h"

#include "engine/core/EngineComponents.h"
#include "game/Game.h"
#include "game/StateDump.h"

namespace app {

std::unique_ptr<engine::ComponentRegistry> MakeEngineRegistry() {
    auto registry = std::make_unique<engine::ComponentRegistry>();
    engine::RegisterEngineComponents(*registry);
    return registry;
}

std::unique_ptr<engine::ComponentRegistry> MakeRegistry() {
    auto registry = MakeEngineRegistry();
    game::RegisterGameComponents(*registry);
    return registry;
}

void ResetGameState() { game::ResetGameState(); }

} // namespace app

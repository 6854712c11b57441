/*
 * Passes the caller's registry to the render, UI, audio, physics and animation registration
 * functions in turn, keeping nothing itself.
 */
#include "engine/data/EngineComponents.h"

#include "engine/data/Registry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterAnimComponents(registry);
}

} // namespace engine

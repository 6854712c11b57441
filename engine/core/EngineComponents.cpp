/*
 * Registers the engine's own component groups, from rendering to animation, in one call on the
 * given registry.
 */
#include "engine/core/EngineComponents.h"

#include "engine/core/Registry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
    RegisterAudioComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterAnimComponents(registry);
}

} // namespace engine

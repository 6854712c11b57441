// Registers the engine's own component classes, module by module.
#pragma once

namespace engine {
class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

void RegisterRenderComponents(ComponentRegistry& registry);
void RegisterUiComponents(ComponentRegistry& registry);
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterPhysicsComponents(ComponentRegistry& registry);
void RegisterAnimComponents(ComponentRegistry& registry);
} // namespace engine

// Registers the engine's own component classes (renderers, UI, colliders, animation, audio).
#pragma once

namespace engine {
class ComponentRegistry;
void RegisterEngineComponents(ComponentRegistry& registry);
} // namespace engine

// The game's entry points for the application: its component classes and its class-level
// state, which starts fresh with every run of the application.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry);
// Every class-level field back to its value at application start.
void ResetGameState();

// The scene every run loads first: it creates the objects that live for the whole run.
inline constexpr const char* StartupScene = "Intro";

} // namespace game

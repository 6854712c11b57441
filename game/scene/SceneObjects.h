// The well-known objects of the game's scenes: the main camera object, which carries the scene
// controller and hears the named calls between components, and the top overlay, a screen-wide
// canvas over every scene.
#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace engine {
class Runtime;
}

namespace game {

engine::Object* MainCameraObject(const engine::Runtime& runtime);
// A named call to the main camera object; nothing happens when there is none.
void SendToMainCamera(const engine::Runtime& runtime, std::string_view method, const engine::Value& arg = {});

// A screen-wide canvas above pop-ups and ads that outlives scene loads.
engine::Object* CreateTopOverlay(engine::Runtime& runtime, const char* name);

} // namespace game

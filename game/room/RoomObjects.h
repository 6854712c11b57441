// The two well-known objects of a scene that components reach by name: the main camera object
// (the scene controller's) and "GLOW".
#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace game {

engine::Object* MainCameraObject();
// A named call to the main camera object; nothing happens when there is none.
void SendToMainCamera(std::string_view method, const engine::Value& arg = {});

} // namespace game

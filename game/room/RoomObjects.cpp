/*
 * Looks up the main camera's object, or failing that the first object tagged MainCamera, and
 * forwards named calls to it.
 */
#include "game/room/RoomObjects.h"

#include "engine/core/Runtime.h"
#include "engine/data/Registry.h"
#include "engine/render/Camera.h"

namespace game {

engine::Object* MainCameraObject() {
    if (engine::Camera* cam = engine::Camera::Main()) return &cam->GetObject();
    auto tagged = engine::Engine().FindWithTag("MainCamera");
    return tagged.empty() ? nullptr : tagged.front();
}

void SendToMainCamera(std::string_view method, const engine::Value& arg) {
    if (engine::Object* cam = MainCameraObject()) engine::SendMessage(*cam, method, arg);
}

} // namespace game

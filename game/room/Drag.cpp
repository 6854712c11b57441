/*
 * Stateless helpers for dragging: the offset is taken once at drag start, and callers add it to
 * each later pointer point.
 */
#include "game/room/Drag.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "game/state/GameData.h"

namespace game {

engine::Vec3 PointerWorld(const engine::Runtime& runtime, engine::Vec2 screen) {
    engine::Camera* cam = engine::Camera::Main(runtime);
    return cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 100}) : engine::Vec3{};
}

engine::Vec3 DragOffset(const engine::Transform& thing, const engine::Runtime& runtime, engine::Vec2 screen) {
    engine::Vec3 offset = thing.Position() - PointerWorld(runtime, screen);
    offset.z = 0;
    return offset;
}

bool DropAtTimeOut(bool& dragging) {
    // Clearing the flag makes this true once per drag, so a caller polling every frame starts one
    // flight home.
    if (!GameData::bOutOfTime || !dragging) return false;
    dragging = false;
    return true;
}

} // namespace game

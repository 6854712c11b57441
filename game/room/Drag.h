// Dragging a thing by the finger, as items and tools are dragged: the world point under the
// pointer (through the main camera, at the depth of the room), and the offset from it to the thing
// taken when the drag begins, which keeps the thing where the finger took hold of it.
#pragma once

#include "engine/base/Math.h"

namespace engine {
class Runtime;
class Transform;
} // namespace engine

namespace game {

// The world point of a screen point at depth 100; the origin when there is no main camera.
engine::Vec3 PointerWorld(const engine::Runtime& runtime, engine::Vec2 screen);
// The thing's world position minus the pointer's world point, with z = 0.
engine::Vec3 DragOffset(const engine::Transform& thing, const engine::Runtime& runtime, engine::Vec2 screen);
// The level's time has run out while the thing is in the finger: its drag ends, and true tells
// the caller to send it home.
bool DropAtTimeOut(bool& dragging);

} // namespace game

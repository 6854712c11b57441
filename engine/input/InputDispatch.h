// The part of input that turns raw pointer events into taps and drags on what is under the
// pointer. Input calls it from the input step of the frame, one raw event at a time.
//
// Hit test, front to back over the draw list: a raycastable UI graphic is hit when its rectangle
// holds the point; a sprite is hit when an enabled collider on the sprite renderer's own object
// holds it. Colliders on objects that draw no sprite come after everything drawn (nearest the
// camera first, then in the order they were switched on). The first hit wins.
//
// Fingers are broad: a press that hits nothing takes the nearest collider that handles the press
// or a drag, if it is within half of MinPickupSize. So a small thing catches the pointer over at
// least MinPickupSize across, as far as no neighbour is nearer.
#pragma once

#include "engine/base/Handle.h"
#include "engine/input/Input.h"

namespace engine {

// World units: about 44 CSS pixels on a phone held sideways, the size guidance for a finger.
inline constexpr float MinPickupSize = 1.0f;

class Component;
class Object;

class PointerDispatcher {
public:
    explicit PointerDispatcher(Runtime& runtime) : runtime_(runtime) {}
    void Down(Vec2 screen);
    void Move(Vec2 screen);
    void Up(Vec2 screen);

    // The front-most object under a screen point (null when nothing catches it).
    Object* Raycast(Vec2 screen) const;

private:
    PointerEvent Event(Vec2 screen) const;
    Object* NearestPickable(Vec2 world) const;
    void Exit(Vec2 screen);

    Runtime& runtime_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool inside_ = false; // the pointer is still over the pressed object
    Ref<Object> pressObject_;
    Ref<Component> downReceiver_;
    Ref<Component> tapReceiver_;
    Ref<Component> beginDragReceiver_, dragReceiver_, endDragReceiver_;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
};

} // namespace engine

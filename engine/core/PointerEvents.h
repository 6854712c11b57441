// Pointer events as components hear them: a component that implements one of these interfaces
// gets that event when the pointer acts on its object (the input service decides which object).
#pragma once

#include "engine/base/Math.h"

namespace engine {

struct PointerEvent {
    Vec2 position;      // screen (reference pixels, origin lower left)
    Vec2 pressPosition; // where the press began
    Vec2 delta;         // since the last event of this gesture
};

class IPointerTapHandler {
public:
    virtual ~IPointerTapHandler() = default;
    virtual void OnPointerTap(const PointerEvent& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

} // namespace engine

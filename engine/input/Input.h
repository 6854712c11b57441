// Pointer and key input. One pointer (the mouse or the first finger). A press and release on
// the same object without moving past DragThreshold is a tap; moving past it begins a drag,
// which then moves and ends (on the object where the press began); a drag delivers no tap.
// Events go to the front-most thing under the pointer (UI graphics and world colliders by their
// drawing order; an input-blocking group's graphics catch the pointer for everything behind
// them), to the nearest component on it or its parents that handles that event and is enabled.
// The hit-test order in detail is in InputDispatch.h. Pointer down, up and exit go to the pressed
// object; exit comes when the held pointer leaves it.
//
// Front ends and tests push raw events; they are dispatched in the input step of the next frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/PointerEvents.h"

namespace engine {

class Runtime;

enum class Key { Back };

// The input service of a runtime: Service<Input>() of the runtime (GetInput(): of the newest one).
class Input {
public:
    static constexpr float DragThreshold = 10; // reference pixels

    explicit Input(Runtime& runtime);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Raw events.
    void PointerDown(Vec2 screen);
    void PointerMove(Vec2 screen);
    void PointerUp(Vec2 screen);
    void KeyDown(Key key);

    // State in the current frame.
    Vec2 PointerPosition() const;
    bool PointerHeld() const;
    bool PointerWentDown() const; // in this frame
    bool PointerWentUp() const;   // in this frame
    bool GetKeyDown(Key key) const;
    void SetMultiTouchEnabled(bool enabled);
    bool MultiTouchEnabled() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

Input& GetInput();

} // namespace engine

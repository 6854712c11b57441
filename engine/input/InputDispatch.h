// The part of input that turns raw pointer events into taps and drags on what is under the
// pointer. Input calls it from the input step of the frame, one raw event at a time.
#pragma once

#include "engine/input/Input.h"

namespace engine {

class PointerDispatcher {
public:
    explicit PointerDispatcher(Runtime& runtime) : runtime_(runtime) {}
    void Down(Vec2 screen);
    void Move(Vec2 screen);
    void Up(Vec2 screen);

private:
    Runtime& runtime_;
};

} // namespace engine

// What reaches a run from outside, in the order it takes effect: the pointer and the back key as
// the input step dispatches them, the application going to the background and coming back, and a
// quit asked for by the window. With the seed, the frame times and the clock's readings they are
// all a run needs to be played again exactly; a tap set on the runtime hears each one.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"

namespace engine {

struct OutsideEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Back, Pause, Resume, Quit };
    Kind kind = Kind::PointerMove;
    // Pointer and key events: the frame whose input step dispatched them. The others: the frame
    // they came before (sent between two frames, as the window sends them) or, sent while a frame
    // runs, the frame in whose input step they came, after its pointer events.
    uint64_t frame = 0;
    bool betweenFrames = false;
    Vec2 at; // pointer events, reference pixels
};

class OutsideEventTap {
public:
    virtual ~OutsideEventTap() = default;
    virtual void Heard(const OutsideEvent& event) = 0;
};

} // namespace engine

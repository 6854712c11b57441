// How the 1920 x 1080 reference screen sits in a window of any size: scaled to fit, centred. A
// window of another shape shows more than the reference screen at its sides or above and below
// it: the same mapping goes on there. Drawing and pointer input use it alike.
#pragma once

#include "engine/base/Math.h"

namespace engine {

struct Letterbox {
    // The reference view inside the window, in window pixels (origin top left, y down).
    float x = 0, y = 0, width = 0, height = 0;
    float scale = 0; // window pixels per reference pixel

    // Reference-screen point (origin lower left, y up) to window pixels, and back.
    Vec2 ToWindow(Vec2 reference) const;
    Vec2 ToReference(Vec2 window) const;
    // The whole window in reference-screen pixels: the reference screen and the extra on both sides.
    Rect Shown() const;
};

Letterbox FitReference(float windowWidth, float windowHeight);

} // namespace engine

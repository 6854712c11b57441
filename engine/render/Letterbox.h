// How the 1920 x 1080 reference screen sits in a window of any size: scaled to fit, centred,
// with bars on the sides or above and below. Drawing and pointer input use the same mapping.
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
};

Letterbox FitReference(int windowWidth, int windowHeight);

} // namespace engine

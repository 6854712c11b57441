// The orthographic camera. The screen is the 1920 x 1080 reference view (origin at the bottom
// left, y up); a window of another size shows it scaled and letterboxed, and front ends map
// their pixels into it. The camera at z = -100 shows 19.2 x 10.8 world units, so the screen
// point at depth 100 lies at z = 0.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr Vec2 ScreenSize{1920, 1080};

    float orthographicSize = 5.4f; // half the view's height in world units
    Color background{0.1f, 0.1f, 0.12f, 1};

    // The camera of the object tagged "MainCamera" (first found) in a runtime, or null. Main()
    // looks in the newest runtime (tests and tools); engine and game code pass their own.
    static Camera* Main(const Runtime& runtime);
    static Camera* Main();

    // Screen pixels (x, y) and a depth in front of the camera to a world point, and back.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    float PixelsPerUnit() const { return ScreenSize.y / (2 * orthographicSize); }
};

} // namespace engine

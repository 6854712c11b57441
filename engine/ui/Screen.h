// The screen the UI is laid out for. The reference view (1920 x 1080 reference pixels, where the
// camera shows 19.2 x 10.8 world units) fits the window whole; a window of another shape shows
// more at two sides of it, evenly, and every root canvas grows to the whole screen, so that what
// is anchored to a canvas's edges keeps to the screen's edges while what is centred keeps its
// place. Sizes are in points (a desktop window's pixels, a page's CSS pixels), what a finger's
// size is measured in; a phone's safe area (its notch, rounded corners, home bar) comes as insets
// in points. Headless runs keep the reference shape.
#pragma once

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;
class Runtime;

// Edges of the screen the device keeps for itself.
struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

class Screen {
public:
    explicit Screen(Runtime& runtime) : runtime_(runtime) {}

    // The window's size and its safe area's insets in points; a change lays every root canvas
    // and every ScreenFit out again at once.
    void SetWindow(float widthPoints, float heightPoints, Insets safePoints = {});

    // The whole screen in reference pixels (origin at the reference view's lower left, y up).
    Rect Shown() const;
    // The safe area's insets in reference pixels.
    Insets SafeInsets() const;
    // Points per reference pixel: what a reference length shows at.
    float PointsPerPixel() const;

    // A root canvas covers the whole screen (its creation step asks for it); others are left.
    void Fit(Canvas& canvas) const;

private:
    void LayOut() const;
    Runtime& runtime_;
    float width_ = 1920, height_ = 1080;
    Insets safe_;
};

// Lays its rectangle out for the screen, from the place the scene gave it, at its creation and
// whenever the screen changes. Its parent covers the screen (a root canvas, or a rectangle
// stretched over one).
//
// safeArea: clear of the safe area's edges. On an axis it stretches over it is inset at both
// ends; pinned to one edge (anchors 0 or 1) it moves in by that edge's inset; centred, it stays.
//
// minPoints: a finger's size on a small screen. The object scales up about its pivot until
// `length` reference pixels (its rectangle's shorter side when 0) show at least minPoints points,
// gaps and all; on an axis it stretches over it still spans what it spanned. Never scales down.
// maxScale (when > 0) caps that growth: on a window smaller than the screens it was made for the
// object shrinks with the window rather than cover what lies under it.
class ScreenFit : public Component {
public:
    bool safeArea = true;
    float minPoints = 0;
    float length = 0;
    float maxScale = 0;

    void Awake() override { Fit(); }
    void Fit();

private:
    bool based_ = false;
    Vec2 basePosition_{}, baseSize_{};
    Vec3 baseScale_{1, 1, 1};
};

} // namespace engine

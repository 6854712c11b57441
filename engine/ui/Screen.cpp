/*
 * Fits the UI to the window's shape. SetWindow stores size and insets in points and, when
 * something changed, runs LayOut, which grows the root canvases first and then lets the ScreenFits
 * place themselves inside them. FitReference gives the shown rectangle and the points per
 * reference pixel that these steps use.
 */
#include "engine/ui/Screen.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace engine {

void Screen::SetWindow(float widthPoints, float heightPoints, Insets safePoints) {
    if (widthPoints <= 0 || heightPoints <= 0) return; // a window without size (minimised) keeps the last shape
    // The display reports its shape each time it pumps events, so this return keeps an unchanged
    // window from being laid out again.
    if (widthPoints == width_ && heightPoints == height_ && safePoints == safe_) return;
    width_ = widthPoints;
    height_ = heightPoints;
    safe_ = safePoints;
    LayOut();
}

Rect Screen::Shown() const { return FitReference(width_, height_).Shown(); }

float Screen::PointsPerPixel() const { return FitReference(width_, height_).scale; }

Insets Screen::SafeInsets() const {
    const float s = PointsPerPixel();
    // Points divided by points per pixel give reference pixels: at a scale of 0.5, an inset of 30
    // points becomes 60.
    return {safe_.left / s, safe_.right / s, safe_.top / s, safe_.bottom / s};
}

void Screen::Fit(Canvas& canvas) const {
    auto* rect = canvas.GetComponent<RectTransform>();
    const Transform* parent = canvas.GetTransform().Parent();
    // A canvas below another rectangle is nested and keeps its own size.
    if (!rect || (parent && parent->GetObject().GetComponent<RectTransform>())) return;
    const Rect shown = Shown();
    const Vec2 size{shown.width, shown.height};
    if (rect->sizeDelta == size) return;
    rect->Place(rect->AnchoredPosition(), size);
}

void Screen::LayOut() const {
    std::vector<ScreenFit*> fits;
    for (Object* root : runtime_.Roots()) {
        if (auto* canvas = root->GetComponent<Canvas>()) Fit(*canvas);
        root->GetComponentsInChildren(fits, true);
    }
    // Run after the loop, since a stretched rectangle measures a parent that Fit(*canvas) may just
    // have resized.
    for (ScreenFit* fit : fits) fit->Fit();
}

void ScreenFit::Fit() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // The scene's values are taken once; later fits start from them, so insets and scale don't add
    // up from one window change to the next.
    if (!based_) {
        basePosition_ = rect->AnchoredPosition();
        baseSize_ = rect->sizeDelta;
        baseScale_ = GetTransform().LocalScale();
        based_ = true;
    }
    const Screen& screen = GetRuntime().Service<Screen>();
    // The rectangle's edges as offsets from its anchors.
    Vec2 low{basePosition_.x - baseSize_.x * rect->pivot.x, basePosition_.y - baseSize_.y * rect->pivot.y};
    Vec2 high = low + baseSize_;
    if (safeArea) {
        const Insets in = screen.SafeInsets();
        // Anchors of any other kind, such as 0.5 to 0.5 or 0.2 to 0.8, leave both edges alone.
        auto keepClear = [](float anchorMin, float anchorMax, float insetLow, float insetHigh, float& lo, float& hi) {
            if (anchorMin == 0 && anchorMax == 1) {
                lo += insetLow;
                hi -= insetHigh;
            } else if (anchorMin == anchorMax && (anchorMin == 0 || anchorMin == 1)) {
                const float shift = anchorMin == 0 ? insetLow : -insetHigh;
                lo += shift;
                hi += shift;
            }
        };
        keepClear(rect->anchorMin.x, rect->anchorMax.x, in.left, in.right, low.x, high.x);
        keepClear(rect->anchorMin.y, rect->anchorMax.y, in.bottom, in.top, low.y, high.y);
    }
    Vec2 size = high - low;
    // Undoes the pivot step above. Stretched with offsets 20 and -20, pivot 0.5 and insets 30 and
    // 10, the edges become 50 and -30: size -80, position 10.
    const Vec2 position{low.x + size.x * rect->pivot.x, low.y + size.y * rect->pivot.y};

    float scale = 1;
    if (minPoints > 0) {
        const float shorter = length > 0 ? length : std::min(rect->Size().x, rect->Size().y);
        const float shown = shorter * screen.PointsPerPixel();
        // With minPoints 44, a length of 80 and 0.4 points per pixel, 32 points show, so the scale
        // is 1.375; a maxScale of 1.2 would cap it there.
        if (shown > 0) scale = std::max(1.0f, minPoints / shown);
        if (maxScale > 0) scale = std::min(scale, std::max(1.0f, maxScale));
    }
    // Scaled about its pivot, a stretched rectangle is made smaller by as much, so that it spans
    // the same edges.
    const Vec2 fromParent = rect->Size() - rect->sizeDelta; // what its anchors span
    // Example: a span of 1920 with size -120 covers 1800; at scale 1.5 the size becomes 1200 -
    // 1920 = -720, and 1200 drawn at 1.5 covers 1800 again.
    if (rect->anchorMax.x > rect->anchorMin.x) size.x = (fromParent.x + size.x) / scale - fromParent.x;
    if (rect->anchorMax.y > rect->anchorMin.y) size.y = (fromParent.y + size.y) / scale - fromParent.y;
    rect->Place(position, size);
    if (minPoints > 0) GetTransform().SetLocalScale(baseScale_ * scale);
}

} // namespace engine

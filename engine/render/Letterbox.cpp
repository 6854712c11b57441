/*
 * Fits the reference screen into the window with one scale for both axes and equal margins. The
 * two point mappings undo each other, flipping y on the way; scale 0 marks a window without area.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>

#include "engine/render/Camera.h"

namespace engine {

Letterbox FitReference(float windowWidth, float windowHeight) {
    Letterbox box;
    if (windowWidth <= 0 || windowHeight <= 0) return box;
    const float w = windowWidth, h = windowHeight;
    // The smaller ratio fits both ways: a 1920 x 1200 window gives scale 1 and y = 60, so Shown is
    // {0, -60, 1920, 1200}.
    box.scale = std::min(w / Camera::ScreenSize.x, h / Camera::ScreenSize.y);
    box.width = Camera::ScreenSize.x * box.scale;
    box.height = Camera::ScreenSize.y * box.scale;
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
}

Vec2 Letterbox::ToWindow(Vec2 reference) const {
    return {x + reference.x * scale, y + (Camera::ScreenSize.y - reference.y) * scale};
}

Rect Letterbox::Shown() const {
    if (scale <= 0) return {0, 0, Camera::ScreenSize.x, Camera::ScreenSize.y};
    return {-x / scale, -y / scale, (width + 2 * x) / scale, (height + 2 * y) / scale};
}

Vec2 Letterbox::ToReference(Vec2 window) const {
    if (scale <= 0) return {};
    return {(window.x - x) / scale, Camera::ScreenSize.y - (window.y - y) / scale};
}

} // namespace engine

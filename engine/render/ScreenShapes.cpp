/*
 * Builds lines, discs, rings and labels from quads on the back end's white texture, tinted with
 * the wanted colour; a label's text is the one quad with a texture of its own. Round shapes are
 * cut into straight pieces, and dashes are short calls of DrawLine. Nothing is kept between calls,
 * so what is drawn later lies on top.
 */
#include "engine/render/ScreenShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A triangle is a quad with two corners in one place.
void DrawTriangle(DrawBackend& backend, Vec2 a, Vec2 b, Vec2 c, Color color) {
    backend.DrawQuad(backend.WhiteTexture(), Quad{{a, b, c, c}}, color);
}

void DrawBox(DrawBackend& backend, float left, float bottom, float right, float top, Color color) {
    backend.DrawQuad(backend.WhiteTexture(), Quad{{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, color);
}

// About one piece for each pixel of radius, within limits: radius 5 gives 12, radius 30 gives 30
// and radius 200 gives 64.
int SegmentsFor(float radius) { return std::clamp(static_cast<int>(radius), 12, 64); }

} // namespace

void DrawLine(DrawBackend& backend, Vec2 from, Vec2 to, float width, Color color) {
    Vec2 d = to - from;
    float len = Length(d);
    // A line without length has no direction, and the next step would divide by zero.
    if (len <= 0) return;
    // Perpendicular to the line and half its width long. From (0, 0) to (10, 0) with width 4, d is
    // (10, 0) and side is (0, 10) * 0.2 = (0, 2), so the quad reaches from y = -2 to y = 2.
    Vec2 side = Vec2{-d.y, d.x} * (width / 2 / len);
    backend.DrawQuad(backend.WhiteTexture(), Quad{{from + side, to + side, to - side, from - side}}, color);
}

void DrawDashedLine(DrawBackend& backend, Vec2 from, Vec2 to, float width, float dash, float gap, Color color) {
    Vec2 d = to - from;
    float len = Length(d);
    // With a dash and a gap of 0 the loop below would not advance.
    if (len <= 0 || dash <= 0) return;
    Vec2 unit = d * (1 / len);
    // The last dash is cut at the end point: a length of 8 with dash 4 and gap 2 gives 0 to 4 and
    // 6 to 8.
    for (float at = 0; at < len; at += dash + gap)
        DrawLine(backend, from + unit * at, from + unit * std::min(len, at + dash), width, color);
}

void DrawArrowHead(DrawBackend& backend, Vec2 tip, Vec2 direction, float length, float width, Color color) {
    float len = Length(direction);
    if (len <= 0) return;
    Vec2 unit = direction * (1 / len);
    Vec2 base = tip - unit * length, side = Vec2{-unit.y, unit.x} * (width / 2);
    DrawTriangle(backend, tip, base + side, base - side, color);
}

void DrawDisc(DrawBackend& backend, Vec2 centre, float radius, Color color) {
    int n = SegmentsFor(radius);
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(n);
        DrawTriangle(backend, centre, centre + Vec2{std::cos(a0), std::sin(a0)} * radius,
                     centre + Vec2{std::cos(a1), std::sin(a1)} * radius, color);
    }
}

void DrawRing(DrawBackend& backend, Vec2 centre, float radius, float width, Color color) {
    int n = SegmentsFor(radius);
    // A stroke wider than the ring's diameter leaves no hole: radius 3 and width 10 give an inner
    // radius of 0 and an outer one of 8.
    float inner = std::max(0.0f, radius - width / 2), outer = radius + width / 2;
    for (int i = 0; i < n; ++i) {
        float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(n);
        Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
        backend.DrawQuad(backend.WhiteTexture(),
                         Quad{{centre + u0 * outer, centre + u1 * outer, centre + u1 * inner, centre + u0 * inner}},
                         color);
    }
}

Vec2 LabelSize(DrawBackend& backend, const std::string& text, const LabelStyle& style) {
    Texture t = backend.TextTexture(text, style.text);
    if (!t) return {0, 0};
    // Must stay equal to what DrawLabel returns, so a change of padding there belongs here too.
    return {t.width + 2 * style.padding, t.height + 2 * style.padding};
}

Vec2 DrawLabel(DrawBackend& backend, const std::string& text, Vec2 centre, const LabelStyle& style) {
    Texture t = backend.TextTexture(text, style.text);
    if (!t) return {0, 0};
    Vec2 half{t.width / 2 + style.padding, t.height / 2 + style.padding};
    // The border is a whole box, 1.5 pixels larger on each side, painted first; a translucent box
    // lets its colour show through. It is not counted in the returned size.
    if (style.border.a > 0)
        DrawBox(backend, centre.x - half.x - 1.5f, centre.y - half.y - 1.5f, centre.x + half.x + 1.5f,
                centre.y + half.y + 1.5f, style.border);
    if (style.box.a > 0)
        DrawBox(backend, centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y, style.box);
    // The upper left corner of the text; y points up, so the top is above the centre.
    float left = centre.x - t.width / 2, top = centre.y + t.height / 2;
    // The text's picture is drawn in its colour already; only the alpha is left to apply.
    backend.DrawQuad(
        t, Quad{{{left, top}, {left + t.width, top}, {left + t.width, top - t.height}, {left, top - t.height}}},
        Color{1, 1, 1, style.text.color.a});
    return half * 2;
}

} // namespace engine

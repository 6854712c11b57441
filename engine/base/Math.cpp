/*
 * Angle and 2D transform arithmetic, in degrees at the interface and radians only inside TRS.
 */
#include "engine/base/Math.h"

#include <cstdio>
#include <numbers>

namespace engine {

float NormalizeAngle(float deg) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one shift is enough: 190
    // becomes -170, and -180 becomes 180.
    float r = std::fmod(deg, 360.0f);
    if (r <= -180.0f) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

float LerpAngle(float fromDeg, float toDeg, float t) {
    // From 350 to 10 the difference of -340 becomes 20, so halfway is 360; the result is not
    // wrapped back into range.
    float delta = NormalizeAngle(toDeg - fromDeg);
    return fromDeg + delta * Clamp01(t);
}

Affine2 Affine2::TRS(Vec2 t, float rotDeg, Vec2 s) {
    float rad = rotDeg * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // A point is scaled first, then rotated, then moved.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 Affine2::Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, -tx, -ty}; // degenerate (zero scale): collapse to a point
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2 operator*(const Affine2& m, const Affine2& n) {
    // The product applies n first and then m, so a parent's map goes on the left.
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

std::string ToString(Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

} // namespace engine

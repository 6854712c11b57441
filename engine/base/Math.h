// Small value types for positions, colours and 2D transforms.
// World units: x right, y up, z into the screen; rotations are degrees about z.
#pragma once

#include <cmath>
#include <string>

namespace engine {

// The largest scale content may give an object, each way: far beyond any real one, and it keeps
// sizes, colliders and the arithmetic on them finite.
inline constexpr float MaxScale = 1000;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    friend bool operator==(Vec3, Vec3) = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vec2 XY() const { return {x, y}; }
};

inline float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }

// Unclamped linear interpolation, as the game's glides use it.
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
// Linear interpolation with the fraction held to 0..1.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Rotation interpolation taking the shorter way round.
float LerpAngle(float fromDeg, float toDeg, float t);
// Angle in (-180, 180].
float NormalizeAngle(float deg);

// An axis-aligned rectangle: x, y is the lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Colours on a 0..1 scale.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
};

// 2D affine map: [a c tx; b d ty]. Columns are the images of the x and y axes.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 TRS(Vec2 t, float rotDeg, Vec2 s);
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 Inverse() const;
    friend Affine2 operator*(const Affine2& m, const Affine2& n);
};

std::string ToString(Vec3 v);

} // namespace engine

/*
 * Small value types for vectors, colours, rectangles and affine transforms, with free functions
 * that blend and check numbers. The arithmetic operators return new values, and just += and -=
 * change their left side. Equality compares each float exactly, so values reached by different
 * calculations can differ through rounding. Transforms are combined with operator*, where the
 * right-hand one acts first, and undone with inverse.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Component by component, not a dot product: {2, 3} * {4, 5} is {8, 15}.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    Vec2 normalized() const {
        float l = length();
        // A vector of length 0.00001 or less gives zero instead of a division by almost nothing,
        // so callers cannot count on a result of length 1. {3, 4} has length 5 and gives {0.6,
        // 0.8}.
        return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and gets z = 0. The way back
    // drops z and has to be asked for with xy().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
};

// Colour with float channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // From 8-bit channels.
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        // Channels are not clamped: 255 gives 1 and 128 about 0.502, but 510 would give 2.
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
    // Multiplies alpha along with the colour channels; white leaves the other colour unchanged.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Axis-aligned rectangle: position of the lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Lower edges inclusive, upper edges exclusive.
    constexpr bool contains(Vec2 p) const {
        // With half-open edges, a point on the border of two adjoining rectangles belongs to just
        // one: x = 10 is outside a rectangle from 0 to 10 and inside the one starting at 10. A
        // width or height of 0 contains nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    static constexpr Rect fromCenter(Vec2 c, Vec2 size) {
        // Centre {5, 5} with size {4, 2} gives the lower-left corner {3, 4}.
        return {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 2-D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    // The defaults are the identity. (a, b) is where the x axis unit vector goes, and (c, d) where
    // the y axis one goes.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        float rad = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        // Scales first, then rotates counter-clockwise (with y up), then moves. For t = {10, 0},
        // 90 degrees and s = {2, 1}, the point {1, 0} becomes {2, 0}, then {0, 2}, then {10, 2},
        // up to rounding.
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    constexpr Affine2 operator*(const Affine2& o) const {
        // The product applies o first and this transform second, so (A * B).apply(p) equals
        // A.apply(B.apply(p)) up to rounding. Swapping the operands generally gives another
        // transform.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, for directions and offsets that must turn and scale but not move.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The factor by which areas grow; negative when the transform mirrors.
    constexpr float determinant() const { return a * d - b * c; }
    Affine2 inverse() const {
        float det = determinant();
        // A transform that flattens the plane, such as one with a scale of 0 on an axis, has no
        // inverse. The identity is returned then, and the caller gets no other sign of it.
        if (std::fabs(det) < 1e-12f) return {};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone after the linear part is inverted, hence the products. Scale 2
        // with tx = 10 gives ia = 0.5 and a new tx of -5: 2 maps to 14, and 14 maps back to 7 - 5
        // = 2.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

namespace math {
constexpr float pi = 3.14159265358979f;
inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    // t is not clamped: lerp(10, 20, 1.5) is 25. Use clamp01 on t first where the result must stay
    // between a and b.
    return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color lerp(Color a, Color b, float t) {
    // Blends alpha by the same t, independently of the colour channels.
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Critically damped smoothing toward target; velocity is the running state.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// Shortest signed difference b - a in degrees, in (-180, 180].
float deltaAngle(float a, float b);
// a + b, or nothing when the sum does not fit in int (a stored counter at its largest).
inline std::optional<int> addChecked(int a, int b) {
    int sum = 0;
    // The built-in reports overflow instead of performing a signed addition that would be
    // undefined. It covers both ends: the largest int plus 1 and the smallest plus -1 each give
    // nothing.
    if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
    return sum;
}
} // namespace math

} // namespace engine

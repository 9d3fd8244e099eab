#pragma once
// Vectors, rotations and colours, with the engine's conventions: x right, y up,
// z forward (left-handed); Euler angles in degrees applied about z, then x, then y;
// every interpolation factor clamped to [0, 1].
#define GLM_FORCE_XYZW_ONLY
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <climits>

namespace sf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

namespace math {

constexpr Vec3 Forward{0, 0, 1};
constexpr Vec3 Up{0, 1, 0};
constexpr Vec3 Right{1, 0, 0};
inline Quat Identity() { return Quat(1, 0, 0, 0); }

inline float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t);

// Rotation about `axis` (need not be unit) by `degrees`; positive about +y turns +z towards +x.
Quat AngleAxis(float degrees, Vec3 axis);
// Degrees [x, y, z] applied about z, then x, then y.
Quat Euler(Vec3 degrees);
// The inverse of Euler(), each angle in [0, 360).
Vec3 ToEuler(Quat q);
// The rotation whose +z points along `forward` and whose +y is as close to `up` as
// possible; a zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = Up);
// Normalised component-wise interpolation along the shorter arc.
Quat Lerp(Quat a, Quat b, float t);
Quat Slerp(Quat a, Quat b, float t);
// Turns `from` towards `to` by at most `maxDegrees`.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat a, Quat b);  // degrees between two rotations
float Angle(Vec3 a, Vec3 b);  // degrees between two directions
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance);
float MoveTowards(float from, float to, float maxDelta);
Vec3 Normalized(Vec3 v);  // zero stays zero
float Distance(Vec3 a, Vec3 b);

// Counters that the player can push arbitrarily far (the purse, the boss counter)
// stop at the ends of the 32-bit range instead of wrapping round to the other end.
inline int SaturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}
inline int SaturatingMul(int a, int b) {
    int product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? INT_MAX : INT_MIN;
}

}  // namespace math
}  // namespace sf

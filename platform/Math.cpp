#include "platform/Math.h"

#include <cmath>

namespace sf::math {

Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len < 1e-12f) return Identity();
    // The matrix of a positive turn about +y carries +z to +x, which is our convention;
    // handedness only changes how the result looks on screen, not the algebra.
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat Euler(Vec3 d) { return AngleAxis(d.y, Up) * AngleAxis(d.x, Right) * AngleAxis(d.z, Forward); }

Vec3 ToEuler(Quat q) {
    // Decompose R = Ry * Rx * Rz by reading back the rotated basis.
    Vec3 f = q * Forward;
    Vec3 u = q * Up;
    Vec3 r = q * Right;
    float x = std::asin(std::clamp(-f.y, -1.f, 1.f));
    float y, z;
    if (std::abs(f.y) < 0.9999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {
        y = std::atan2(-r.z, r.x);
        z = 0;
    }
    auto wrap = [](float rad) {
        float deg = glm::degrees(rad);
        deg = std::fmod(deg, 360.f);
        if (deg < 0) deg += 360.f;
        return deg;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-9f) return Identity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // forward is parallel to up: pick any right that is perpendicular.
        r = glm::cross(std::abs(f.x) < 0.9f ? Right : Forward, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where x, y, z go
    return glm::normalize(glm::quat_cast(m));
}

Quat Lerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;
    Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(q);
}

Quat Slerp(Quat a, Quat b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(Quat a, Quat b) {
    // atan2 of the relative rotation keeps precision near zero, where acos of a dot
    // product close to 1 does not.
    Quat r = glm::inverse(a) * b;
    float s = glm::length(Vec3(r.x, r.y, r.z));
    return glm::degrees(2.f * std::atan2(s, std::abs(r.w)));
}

float Angle(Vec3 a, Vec3 b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    return Slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxDistance) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return to;
    return from + d / len * maxDistance;
}

float MoveTowards(float from, float to, float maxDelta) {
    if (std::abs(to - from) <= maxDelta) return to;
    return from + (to > from ? maxDelta : -maxDelta);
}

Vec3 Normalized(Vec3 v) {
    float len = glm::length(v);
    return len < 1e-9f ? Vec3(0) : v / len;
}

float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }

}  // namespace sf::math

#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(CapsuleCollider)

namespace {

// Entry of the ray o + t d (|d| = 1) into the ball of radius r around c; false when
// it misses or the ball lies behind.
bool EnterBall(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    Vec3 oc = o - c;
    float b = glm::dot(oc, d);
    float disc = b * b - (glm::dot(oc, oc) - r * r);
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

}  // namespace

CapsuleCollider::Dims CapsuleCollider::Scaled(Vec3 scale) const {
    int axis = std::clamp(direction, 0, 2);
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-4f);
    float length = std::max(std::abs(height) * scale[axis], 2 * r);
    return {r, length / 2 - r, axis};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vec3 scale) const {
    Dims s = Scaled(scale);
    if (s.halfSegment < 1e-5f) return std::make_unique<btSphereShape>(s.radius);
    float straight = 2 * s.halfSegment;
    if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, straight);
    if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, straight);
    return std::make_unique<btCapsuleShape>(s.radius, straight);
}

bool CapsuleCollider::RaycastLocal(Vec3 scale, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const {
    if (ClosestPointLocal(scale, o) == o) return false;  // starts inside
    Dims s = Scaled(scale);
    Vec3 axis(0);
    axis[s.axis] = 1;
    float best = maxT;
    bool found = false;
    // The straight part: an infinite cylinder, kept where the hit lies along the segment.
    Vec3 oPerp = o - axis * o[s.axis];
    Vec3 dPerp = d - axis * d[s.axis];
    float a = glm::dot(dPerp, dPerp);
    if (a > 1e-12f) {
        float b = glm::dot(oPerp, dPerp);
        float disc = b * b - a * (glm::dot(oPerp, oPerp) - s.radius * s.radius);
        if (disc >= 0) {
            float hit = (-b - std::sqrt(disc)) / a;
            float along = o[s.axis] + d[s.axis] * hit;
            if (hit >= 0 && hit <= best && std::abs(along) <= s.halfSegment) {
                best = hit;
                normal = (oPerp + dPerp * hit) / s.radius;
                found = true;
            }
        }
    }
    // The round ends: the capsule is the union of the cylinder and both balls, so the
    // first entry into any of them is the entry into the capsule.
    for (float side : {-1.f, 1.f}) {
        Vec3 c = axis * (side * s.halfSegment);
        float hit;
        if (EnterBall(o, d, c, s.radius, hit) && hit <= best) {
            best = hit;
            normal = (o + d * hit - c) / s.radius;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

Vec3 CapsuleCollider::ClosestPointLocal(Vec3 scale, Vec3 p) const {
    Dims s = Scaled(scale);
    Vec3 onAxis(0);
    onAxis[s.axis] = std::clamp(p[s.axis], -s.halfSegment, s.halfSegment);
    Vec3 out = p - onAxis;
    float len = glm::length(out);
    return len <= s.radius ? p : onAxis + out * (s.radius / len);
}

Vec3 CapsuleCollider::ExtentsLocal(Vec3 scale) const {
    Dims s = Scaled(scale);
    Vec3 e(s.radius);
    e[s.axis] += s.halfSegment;
    return e;
}

float CapsuleCollider::VolumeLocal(Vec3 scale) const {
    Dims s = Scaled(scale);
    float pi = float(M_PI);
    return pi * s.radius * s.radius * (2 * s.halfSegment + 4.f / 3.f * s.radius);
}

}  // namespace sf

/*
 * Answers shape, ray, nearest-point and volume requests for a ball centred on the local origin,
 * all from one scaled radius so that they agree.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace sf {

SF_REGISTER_COMPONENT(SphereCollider)

float SphereCollider::ScaledRadius(Vec3 scale) const {
    // The floor keeps later divisions by the radius defined.
    return std::max(std::abs(radius) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vec3 scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

bool SphereCollider::RaycastLocal(Vec3 scale, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const {
    float r = ScaledRadius(scale);
    float b = glm::dot(o, d);
    float c = glm::dot(o, o) - r * r;
    if (c <= 0) return false;  // starts inside
    float disc = b * b - c;
    if (disc < 0) return false;
    // With d of unit length, the smaller root is the entry point: o = (0, 0, -5), d = (0, 0, 1), r
    // = 1 gives b = -5, disc = 1, hit = 4.
    float hit = -b - std::sqrt(disc);
    if (hit < 0 || hit > maxT) return false;
    t = hit;
    normal = (o + d * hit) / r;
    return true;
}

Vec3 SphereCollider::ClosestPointLocal(Vec3 scale, Vec3 p) const {
    float r = ScaledRadius(scale);
    float len = glm::length(p);
    return len <= r ? p : p * (r / len);
}

float SphereCollider::VolumeLocal(Vec3 scale) const {
    float r = ScaledRadius(scale);
    return 4.f / 3.f * float(M_PI) * r * r * r;
}

}  // namespace sf

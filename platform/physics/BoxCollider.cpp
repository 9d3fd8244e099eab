#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <limits>

#include "platform/physics/BulletMath.h"

namespace sf {

SF_REGISTER_COMPONENT(BoxCollider)

namespace {
// Bullet rounds a box's edges by its margin; a thin box gets a thin margin so that it
// keeps its size.
constexpr float kMaxMargin = 0.04f;
constexpr float kMinHalfExtent = 1e-4f;
}  // namespace

Vec3 BoxCollider::HalfExtents(Vec3 scale) const {
    return glm::max(glm::abs(size) * scale * 0.5f, Vec3(kMinHalfExtent));
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vec3 scale) const {
    Vec3 h = HalfExtents(scale);
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(h));
    box->setMargin(std::min(kMaxMargin, 0.25f * std::min({h.x, h.y, h.z})));
    return box;
}

bool BoxCollider::RaycastLocal(Vec3 scale, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const {
    Vec3 h = HalfExtents(scale);
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return false;
            continue;
        }
        float a = (-h[i] - o[i]) / d[i];
        float b = (h[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = i;
        }
        leave = std::min(leave, b);
    }
    // enter <= 0 means the origin is inside (or on) the box: no hit from there.
    if (axis < 0 || enter > leave || enter <= 0 || enter > maxT) return false;
    t = enter;
    normal = Vec3(0);
    normal[axis] = d[axis] > 0 ? -1.f : 1.f;
    return true;
}

Vec3 BoxCollider::ClosestPointLocal(Vec3 scale, Vec3 p) const {
    Vec3 h = HalfExtents(scale);
    return glm::clamp(p, -h, h);
}

float BoxCollider::VolumeLocal(Vec3 scale) const {
    Vec3 h = HalfExtents(scale);
    return 8 * h.x * h.y * h.z;
}

}  // namespace sf

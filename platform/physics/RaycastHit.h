#pragma once
// What a ray met: the closest collider along it, where, and facing which way.
#include "platform/Math.h"

namespace sf {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // the surface normal at `point`, facing the ray's origin side
    float distance = 0;    // from the ray's origin to `point`
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    // The body's transform when the collider belongs to a body, else the collider's own.
    Transform* transform = nullptr;
};

}  // namespace sf

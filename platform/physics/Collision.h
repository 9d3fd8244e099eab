#pragma once
// What a component is told when its collider starts to touch another solid collider.
// Each side gets its own Collision, describing the other side.
#include <vector>

#include "platform/Math.h"

namespace sf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // from the other collider towards this one
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its attached body, if any
    GameObject* gameObject = nullptr;  // the other collider's object
    // The other body's transform when it has one, else the other collider's.
    Transform* transform = nullptr;
    // Velocity of the other side relative to this one at the first contact, just
    // before the step that brought them together.
    Vec3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return int(contacts.size()); }
};

}  // namespace sf

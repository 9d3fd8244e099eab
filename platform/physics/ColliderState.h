#pragma once
// A collider's place in the physics world while it is switched on: its Bullet shape,
// the Bullet object that carries it (or its slot in a body's compound shape), and
// what the Bullet side was last built and posed from. Internal to the physics files.
#include <cstdint>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"

namespace sf {

class PhysicsWorld;
struct PhysicsLink;
class Rigidbody;
class Transform;

// How a collider is present in Bullet. Stored as the Bullet object's user index.
enum class ProxyKind : int {
    StaticSolid,    // own object, no body: level geometry
    StaticTrigger,  // own object, no body: a trigger volume
    Body,           // a rigid body's object (its solid colliders are compound children)
    BodyTrigger,    // own object, following a body's collider: a trigger carried by a body
};

struct ColliderState {
    PhysicsWorld* world = nullptr;
    uint32_t id = 0;        // stable for pairs, never reused
    int index = -1;         // place in the world's collider list
    bool attached = false;  // present in Bullet (false while waiting to be placed)
    ProxyKind kind = ProxyKind::StaticSolid;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // null for a body's solid child
    Rigidbody* body = nullptr;                  // the body it belongs to, if any
    int child = -1;                             // child index in the body's compound shape

    // What the Bullet side was built from; a difference means rebuilding.
    Vec3 builtScale{1, 1, 1};
    Vec4 builtKey{0, 0, 0, 0};
    bool builtTrigger = false;
    Mat4 synced{0.f};             // the transform's world matrix the Bullet pose came from
    Vec3 syncedCenter{0, 0, 0};   // the centre the Bullet pose came from
    PhysicsLink* link = nullptr;  // the world's record of its transform
};

}  // namespace sf

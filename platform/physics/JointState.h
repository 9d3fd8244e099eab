#pragma once
// A joint's place in the physics world: the Bullet constraint while both bodies are
// in the world and at least one of them is dynamic, and the joint's frame in each
// body's object frame, taken once from the pose the two objects had when the joint
// first switched on. Internal to the physics files.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"

namespace sf {

class PhysicsWorld;

struct JointState {
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;  // in the Bullet world when set
    btRigidBody* linkedA = nullptr;                 // the bodies it was made with
    btRigidBody* linkedB = nullptr;
    btVector3 pivotA{0, 0, 0}, pivotB{0, 0, 0};  // the anchor in each Bullet body's frame
    // The joint frame (x: the joint's axis, y: its secondary axis) in each object's
    // unscaled frame. Bullet wants it about each body's centre of mass, which moves
    // whenever a body is rebuilt, so the object frame is what is kept.
    bool framed = false;
    Vec3 positionA{0, 0, 0}, positionB{0, 0, 0};
    Quat rotationA{1, 0, 0, 0}, rotationB{1, 0, 0, 0};
};

}  // namespace sf

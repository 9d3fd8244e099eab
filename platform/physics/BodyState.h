#pragma once
// A rigid body's place in the physics world while it is switched on: the Bullet body
// with its compound shape, the colliders that make it up, the settings last applied
// and the poses kept for drawing it interpolated. Internal to the physics files.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"

namespace sf {

class Collider;
class PhysicsWorld;
struct PhysicsLink;

struct BodyState {
    PhysicsWorld* world = nullptr;
    int index = -1;                             // place in the world's body list
    PhysicsLink* link = nullptr;                // the world's record of its transform
    std::unique_ptr<btCompoundShape> compound;  // null when the shape is its one collider's own
    std::unique_ptr<btRigidBody> body;          // null until first built
    bool inWorld = false;
    bool dirty = true;                 // shape or mass needs rebuilding
    std::vector<Collider*> colliders;  // attached: solid children and triggers

    // Settings as last given to Bullet.
    bool kinematic = false;
    float mass = 0;
    float drag = -1, angularDrag = -1;
    bool useGravity = true;
    bool freezeRotation = false;
    bool interpolate = false;

    // The body frame is the object's frame moved to the centre of mass.
    Vec3 centerOfMass{0, 0, 0};  // in the object's frame (unscaled, rotation applied later)
    // The transform's world matrix when last written (dynamic) or followed (kinematic):
    // anything else there means game code moved the object.
    Mat4 written{0.f};
    Vec3 writtenPosition{0, 0, 0};
    Quat writtenRotation{1, 0, 0, 0};
    // Object poses after the last two steps, for interpolated drawing.
    Vec3 previousPosition{0, 0, 0}, currentPosition{0, 0, 0};
    Quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};

    Vec3 pendingForce{0, 0, 0};  // for the next step
    Vec3 pendingTorque{0, 0, 0};
    // Velocities just before the last step (contacts report what brought bodies together).
    Vec3 stepLinearVelocity{0, 0, 0}, stepAngularVelocity{0, 0, 0};
    int depth = 0;  // hierarchy depth, for writing parents before children
};

}  // namespace sf

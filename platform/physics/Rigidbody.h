#pragma once
// A body the physics world moves: gravity, forces, impulses and contacts act on it,
// and after every step its pose is written back to its transform. A kinematic body is
// the other way round: it follows its transform (game code or animation moves it),
// pushes dynamic bodies out of its way and is not moved by forces.
//
// The body's shape is made of the solid colliders on its object and below it that
// have no nearer body of their own; its centre of mass is their volume-weighted
// centre. Game code sets the fields directly (rb->isKinematic = false); the body
// takes them up before its next operation and at every physics step.
//
// Interpolation: an interpolated body is drawn between its poses after the last two
// physics steps (Time().fixedAlpha), which keeps slow motion smooth; the physics pose
// stays the one that counts (position(), rotation()).
#include "platform/Component.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RuntimeSlot.h"

class btRigidBody;

namespace sf {

struct BodyState;

enum class RigidbodyInterpolation : int { None, Interpolate };
SF_ENUM_NAMES(RigidbodyInterpolation, {0, "None"}, {1, "Interpolate"})

class Rigidbody : public Component {
    SF_COMPONENT(Rigidbody)
public:
    float mass = 1;
    float drag = 0;  // linear: velocity loses drag x dt of itself per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    bool freezeRotation = false;  // no turning from contacts, torques or explosions

    template <class V>
    void Visit(V& v) {
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
        v("interpolation", interpolation);
        v("freezeRotation", freezeRotation);
    }

    Rigidbody();
    Rigidbody(const Rigidbody& other);  // authored fields only
    ~Rigidbody() override;

    // World-space linear velocity (units/s) and angular velocity (radians/s).
    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    // The physics pose (an interpolated body's transform may lag behind it).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;

    // Force and Acceleration act over the next step (velocity change = force x step /
    // mass); Impulse changes the velocity by impulse / mass at once. Nothing moves a
    // kinematic body.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);  // in local axes
    // Torques go through the body's inertia tensor (Impulse: angular velocity change =
    // inverse inertia x torque impulse).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force, and the torque it makes about the centre of mass.
    void AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
    // A blast at `centre`: pushes at the body's point nearest the centre, along the
    // direction from the centre (lowered by `upwardsModifier`) to that point, with
    // `strength` x (1 - distance / radius); nothing beyond the radius; radius 0 gives
    // full strength at any distance.
    void AddExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to a pose (a kinematic body moves there over the next step,
    // pushing what is in the way).
    void MovePosition(Vec3 p);
    void MoveRotation(Quat q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    // The Bullet body brought up to date with the fields, or null when the body is not
    // in a world (object inactive).
    btRigidBody* Ready() const;
    bool Dynamic() const;
    void AddTorqueNow(btRigidBody& b, Vec3 torque, ForceMode mode);

    RuntimeSlot<BodyState> state_;
};

}  // namespace sf

/*
 * Passes game calls on to the Bullet body kept in the component's state slot. Methods that need
 * that body get it from Ready, which first has the world prepare it and gives null when it is not
 * in a world; getters then fall back to zero or the transform, and changes are dropped. Calls that
 * push or set velocities also ask Dynamic, so a kinematic body ignores them. Continuous forces and
 * torques add up in the state, while impulses and velocity changes reach Bullet at once.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/BodyState.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

SF_REGISTER_COMPONENT(Rigidbody)

using bullet::ToBt;
using bullet::ToGlm;

Rigidbody::Rigidbody() = default;
Rigidbody::Rigidbody(const Rigidbody& other) = default;

Rigidbody::~Rigidbody() {
    if (state_) state_->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() { Physics().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (state_) state_->world->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (state_) state_->world->RemoveBody(*this);
}

// PrepareBody runs before inWorld and body are read, so the answer reflects whatever it changed.
// The const_cast lets const getters set off that update as well.
btRigidBody* Rigidbody::Ready() const {
    if (!state_) return nullptr;
    state_->world->PrepareBody(const_cast<Rigidbody&>(*this));
    return state_->inWorld ? state_->body.get() : nullptr;
}

// Reads the flag in the state, not the isKinematic field, so callers run Ready first to have a
// changed field taken up.
bool Rigidbody::Dynamic() const { return state_ && !state_->kinematic; }

Vec3 Rigidbody::velocity() const {
    btRigidBody* b = Ready();
    return b ? ToGlm(b->getLinearVelocity()) : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 v) {
    btRigidBody* b = Ready();
    if (!b || !Dynamic()) return;
    b->setLinearVelocity(ToBt(v));
    b->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Ready();
    return b ? ToGlm(b->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    btRigidBody* b = Ready();
    if (!b || !Dynamic()) return;
    // Bullet's setter stores the value as given; the factor zeroes the axes the body may not turn
    // about.
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
}

Vec3 Rigidbody::position() const {
    btRigidBody* b = Ready();
    if (!b) return transform().position();
    const btTransform& t = b->getWorldTransform();
    // Bullet's origin is the centre of mass, not the object's origin, so the rotated offset is
    // taken off. With centerOfMass (0, 1, 0), no rotation and a Bullet origin of (0, 6, 0), the
    // result is (0, 5, 0).
    return ToGlm(t.getOrigin()) - ToGlm(t.getRotation()) * state_->centerOfMass;
}

Quat Rigidbody::rotation() const {
    btRigidBody* b = Ready();
    return b ? ToGlm(b->getWorldTransform().getRotation()) : transform().rotation();
}

Vec3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* b = Ready();
    return b ? ToGlm(b->getCenterOfMassPosition()) : transform().position();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || !Dynamic()) return;
    switch (mode) {
        case ForceMode::Force: state_->pendingForce += force; break;
        // Multiplying by mass cancels the later division by it: acceleration 3 on mass 2 is stored
        // as force 6.
        case ForceMode::Acceleration: state_->pendingForce += force * state_->mass; break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(force) * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || !Dynamic()) return;
    AddTorqueNow(*b, torque, mode);
}

void Rigidbody::AddTorqueNow(btRigidBody& b, Vec3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: state_->pendingTorque += torque; break;
        case ForceMode::Acceleration: {
            const btMatrix3x3& r = b.getWorldTransform().getBasis();
            // The local inertia is a diagonal in body axes; R x diagonal x R transposed turns it
            // to world axes, where the torque is given. Unrotated, with inertia (2, 4, 6), an
            // acceleration of (0, 3, 0) becomes a torque of (0, 12, 0).
            btMatrix3x3 inertia = r.scaled(b.getLocalInertia()) * r.transpose();
            state_->pendingTorque += ToGlm(inertia * ToBt(torque));
            break;
        }
        case ForceMode::Impulse:
            // applyTorqueImpulse uses the cached world inverse inertia, which would otherwise
            // belong to an earlier rotation.
            b.updateInertiaTensor();
            b.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque) * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || !Dynamic()) return;
    AddForce(force, mode);
    Vec3 arm = point - ToGlm(b->getCenterOfMassPosition());
    AddTorqueNow(*b, glm::cross(arm, force), mode);
}

void Rigidbody::AddExplosionForce(float strength, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || !Dynamic()) return;
    // The body's point nearest the blast: on its solid colliders, else on any of its
    // colliders, else its centre of mass.
    Vec3 com = ToGlm(b->getCenterOfMassPosition());
    Vec3 point = com;
    float best = INFINITY;
    for (int pass = 0; pass < 2 && best == INFINITY; ++pass)
        for (Collider* c : state_->colliders) {
            // Pass 0 skips triggers and pass 1 skips solid colliders; pass 1 runs only if pass 0
            // found nothing.
            if ((pass == 0) == c->isTrigger) continue;
            Vec3 p = c->ClosestPoint(centre);
            float d = glm::distance(p, centre);
            if (d < best) {
                best = d;
                point = p;
            }
        }
    float distance = glm::distance(point, centre);
    if (radius > 0 && distance > radius) return;
    // Strength 10 with radius 4 and distance 1 gives 10 x 0.75 = 7.5. A radius of 0 skips the
    // division.
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // Lowering the origin tilts the push upwards without changing the falloff, which was measured
    // from the real centre.
    Vec3 from = centre - math::Up * upwardsModifier;
    Vec3 dir = point - from;
    // A zero-length direction cannot be normalized, so the centre of mass is tried next, then
    // straight up.
    if (glm::dot(dir, dir) < 1e-12f) dir = com - from;
    if (glm::dot(dir, dir) < 1e-12f) dir = math::Up;
    AddForceAtPosition(glm::normalize(dir) * (strength * falloff), point, mode);
}

void Rigidbody::MovePosition(Vec3 p) { transform().SetPosition(p); }

void Rigidbody::MoveRotation(Quat q) { transform().SetRotation(q); }

void Rigidbody::Sleep() {
    btRigidBody* b = Ready();
    if (!b || !Dynamic()) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Ready()) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Ready();
    // Only ISLAND_SLEEPING counts; a body that merely wants to deactivate is still awake.
    return b && Dynamic() && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace sf

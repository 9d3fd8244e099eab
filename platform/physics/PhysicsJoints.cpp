// The physics world's side of joints: which joints are switched on, making each
// Bullet link when both bodies are in the world, and taking it out before either
// Bullet body is rebuilt or removed (a Bullet link points at both bodies, so it must
// never outlive one of them).
#include <algorithm>

#include "platform/physics/Joint.h"
#include "platform/physics/JointState.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

using bullet::ToBt;

namespace {
constexpr int kProjectionPasses = 3;  // a limb put back may pull the limb below it away
}  // namespace

void PhysicsWorld::AddJoint(Joint& j) {
    if (!j.state_) j.state_.reset(new JointState);
    JointState& s = *j.state_;
    if (s.world) return;
    s.world = this;
    impl_->joints.push_back(&j);
    impl_->jointsDirty = true;
    j.TakeFrames();
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (!j.state_ || j.state_->world != this) return;
    Impl& w = *impl_;
    w.Unlink(j);
    w.joints.erase(std::remove(w.joints.begin(), w.joints.end(), &j), w.joints.end());
    j.state_->world = nullptr;
}

void PhysicsWorld::Impl::Unlink(Joint& j) {
    JointState& s = *j.state_;
    if (!s.constraint) return;
    world.removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.linkedA = s.linkedB = nullptr;
    jointsDirty = true;
}

void PhysicsWorld::Impl::UnlinkJoints(Rigidbody& rb) {
    jointsDirty = true;  // the body comes back rebuilt, or its joints stay apart
    const btRigidBody* b = St(rb).body.get();
    if (!b) return;
    for (Joint* j : joints) {
        const JointState& s = *j->state_;
        if (s.constraint && (s.linkedA == b || s.linkedB == b)) Unlink(*j);
    }
}

void PhysicsWorld::Impl::LinkJoints() {
    if (!jointsDirty) return;
    jointsDirty = false;
    for (Joint* j : joints)
        if (!j->state_->constraint) Link(*j);
}

void PhysicsWorld::Impl::Link(Joint& j) {
    Rigidbody* a = j.body();
    Rigidbody* b = j.connectedBody.get();
    if (!a || !b || a == b || !a->state_ || !b->state_) return;
    BodyState& sa = St(*a);
    BodyState& sb = St(*b);
    if (!sa.inWorld || !sb.inWorld || (sa.kinematic && sb.kinematic)) return;
    JointState& s = *j.state_;
    j.TakeFrames();
    // Bullet's frames are about each body's centre of mass, not its object's origin.
    const btTransform frameA = ToBt(s.positionA - sa.centerOfMass, s.rotationA);
    const btTransform frameB = ToBt(s.positionB - sb.centerOfMass, s.rotationB);
    s.constraint = j.MakeConstraint(*sa.body, *sb.body, frameA, frameB);
    world.addConstraint(s.constraint.get(), /*disableCollisionsBetweenLinkedBodies=*/true);
    s.linkedA = sa.body.get();
    s.linkedB = sb.body.get();
    s.pivotA = frameA.getOrigin();
    s.pivotB = frameB.getOrigin();
    sa.body->activate(true);
    sb.body->activate(true);
}

// Moves this joint's body (or the connected one, when this one is kinematic) so its
// anchor meets the other's; velocities stay as the solver left them.
void PhysicsWorld::Impl::ProjectJoints() {
    for (int pass = 0; pass < kProjectionPasses; ++pass) {
        bool moved = false;
        for (Joint* j : joints) {
            JointState& s = *j->state_;
            if (!s.constraint || j->projectionDistance <= 0) continue;
            const btVector3 gap = s.linkedB->getWorldTransform() * s.pivotB - s.linkedA->getWorldTransform() * s.pivotA;
            if (gap.length2() <= j->projectionDistance * j->projectionDistance) continue;
            const bool moveA = !s.linkedA->isStaticOrKinematicObject();
            btRigidBody& body = moveA ? *s.linkedA : *s.linkedB;
            btTransform t = body.getWorldTransform();
            t.setOrigin(t.getOrigin() + (moveA ? gap : -gap));
            body.setWorldTransform(t);
            body.setInterpolationWorldTransform(t);
            world.updateSingleAabb(&body);
            moved = true;
        }
        if (!moved) return;
    }
}

void PhysicsWorld::Impl::ForgetJoints() {
    for (Joint* j : joints) {
        Unlink(*j);
        j->state_->world = nullptr;
    }
    joints.clear();
}

}  // namespace sf

/*
 * Ties the joint's switching on and off to the physics world's joint list, and works out where the
 * joint sits at any moment. The rest frame is taken once from the two objects' transforms and kept
 * in the joint state, one copy per object. From then on the anchor and frame getters carry it
 * along with each body's current pose; until then they use the transform and authored fields.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/JointState.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

namespace {

// The rotation whose x axis is `x` and whose y axis is `y` made square to it; a `y`
// along `x` is replaced by whichever world axis lies farthest from `x`.
Quat FrameOf(Vec3 x, Vec3 y) {
    Vec3 ax = math::Normalized(x);
    if (ax == Vec3(0)) ax = Vec3(1, 0, 0);
    Vec3 az = glm::cross(ax, y);
    // Also reached when `y` is zero. With x = y = (0, 1, 0) the world x axis steps in, giving z =
    // (0, 0, -1) and y = (1, 0, 0).
    if (glm::dot(az, az) < 1e-10f) {
        const Vec3 a = glm::abs(ax);
        const Vec3 other = a.x <= a.y && a.x <= a.z ? Vec3(1, 0, 0) : a.y <= a.z ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
        az = glm::cross(ax, other);
    }
    az = glm::normalize(az);
    const Vec3 ay = glm::cross(az, ax);
    return glm::normalize(glm::quat_cast(glm::mat3(ax, ay, az)));
}

}  // namespace

Joint::Joint() = default;
Joint::Joint(const Joint& other) = default;

// RemoveJoint clears the state's world, so after the first of OnDisable, OnDestroy and this
// destructor the others do nothing.
Joint::~Joint() {
    if (state_ && state_->world) state_->world->RemoveJoint(*this);
}

void Joint::OnEnable() { Physics().AddJoint(*this); }

void Joint::OnDisable() {
    if (state_ && state_->world) state_->world->RemoveJoint(*this);
}

void Joint::OnDestroy() {
    if (state_ && state_->world) state_->world->RemoveJoint(*this);
}

Rigidbody* Joint::body() const { return GetComponent<Rigidbody>(); }

bool Joint::IsLinked() const { return state_ && state_->constraint; }

btTypedConstraint* Joint::constraint() const { return state_ ? state_->constraint.get() : nullptr; }

void Joint::TakeFrames() {
    JointState& s = *state_;
    const Rigidbody* other = connectedBody.get();
    // Runs at switch-on and again before linking, so a body connected late still gets its frame,
    // while switching on again keeps the first one.
    if (s.framed || !other) return;
    const Transform& self = transform();
    const Transform& them = other->transform();
    const Vec3 worldAnchor = self.TransformPoint(anchor);
    s.rotationA = FrameOf(axis, secondaryAxis);
    const Quat worldFrame = self.rotation() * s.rotationA;
    // Scale is applied but not undone: at scale 2, anchor (1, 0, 0) is stored as (2, 0, 0).
    s.positionA = glm::inverse(self.rotation()) * (worldAnchor - self.position());
    s.positionB = glm::inverse(them.rotation()) * (worldAnchor - them.position());
    s.rotationB = glm::normalize(glm::inverse(them.rotation()) * worldFrame);
    s.framed = true;
}

Vec3 Joint::WorldAnchor() const {
    const Rigidbody* rb = body();
    if (!state_ || !state_->framed || !rb) return transform().TransformPoint(anchor);
    return rb->position() + rb->rotation() * state_->positionA;
}

Vec3 Joint::ConnectedWorldAnchor() const {
    const Rigidbody* other = connectedBody.get();
    if (!state_ || !state_->framed || !other) return WorldAnchor();
    return other->position() + other->rotation() * state_->positionB;
}

Quat Joint::WorldFrame() const {
    const Rigidbody* rb = body();
    if (!state_ || !state_->framed || !rb) return transform().rotation() * FrameOf(axis, secondaryAxis);
    return rb->rotation() * state_->rotationA;
}

Quat Joint::ConnectedWorldFrame() const {
    const Rigidbody* other = connectedBody.get();
    if (!state_ || !state_->framed || !other) return WorldFrame();
    return other->rotation() * state_->rotationB;
}

}  // namespace sf

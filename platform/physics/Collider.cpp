/*
 * Enters a collider into the physics world while it is enabled and answers where its shape is.
 * bounds, ClosestPoint and Contains take the pose from CurrentPose, let the derived class work on
 * the scaled shape in its own unrotated frame, and carry the answer back to world space.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/ColliderState.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace sf {

using bullet::ToGlm;

Collider::Collider() = default;
Collider::Collider(const Collider& other) = default;

Collider::~Collider() {
    if (state_) state_->world->RemoveCollider(*this);
}

void Collider::OnEnable() { Physics().AddCollider(*this); }

void Collider::OnDisable() {
    if (state_) state_->world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (state_) state_->world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (state_) {
        // PrepareQuery comes first because `body` is read right after it.
        if (!state_->attached) state_->world->PrepareQuery();
        return state_->body;
    }
    // Outside the world the nearest active body wins, starting with the collider's own object.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::PoseFromTransform(Vec3& position, Quat& rotation) const {
    position = transform().TransformPoint(center);
    rotation = transform().rotation();
}

// Mirroring is dropped: a scale of -2 counts as 2.
Vec3 Collider::ShapeScale() const { return glm::abs(transform().lossyScale()); }

void Collider::CurrentPose(Vec3& position, Quat& rotation, Vec3& scale) const {
    // Static and kinematic shapes follow their transforms, so the transform is the
    // truth for them; a dynamic body's shapes are where the last step left them.
    const ColliderState* s = state_.get();
    if (s && s->attached && s->kind == ProxyKind::Body && !s->body->state_->kinematic && s->body->state_->body) {
        const BodyState& b = *s->body->state_;
        // In a compound the shape's pose is relative to the body; without one the body's pose is
        // the shape's own.
        btTransform t = b.compound ? b.body->getWorldTransform() * b.compound->getChildTransform(s->child)
                                   : b.body->getWorldTransform();
        position = ToGlm(t.getOrigin());
        rotation = ToGlm(t.getRotation());
    } else {
        PoseFromTransform(position, rotation);
    }
    scale = s && s->attached ? s->builtScale : ShapeScale();
}

Bounds Collider::bounds() const {
    Vec3 p, scale;
    Quat q;
    CurrentPose(p, q, scale);
    glm::mat3 r = glm::mat3_cast(q);
    Vec3 e = ExtentsLocal(scale);
    // Half sizes (2, 1, 1) turned 45 degrees about z cover 0.707 * 2 + 0.707 * 1 = 2.12 along x
    // and y.
    Vec3 world = glm::abs(r[0]) * e.x + glm::abs(r[1]) * e.y + glm::abs(r[2]) * e.z;
    return {p, world};
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
    Vec3 pos, scale;
    Quat q;
    CurrentPose(pos, q, scale);
    Vec3 local = glm::inverse(q) * (p - pos);
    Vec3 nearest = ClosestPointLocal(scale, local);
    return nearest == local ? p : pos + q * nearest;
}

bool Collider::Contains(Vec3 p) const {
    Vec3 pos, scale;
    Quat q;
    CurrentPose(pos, q, scale);
    Vec3 local = glm::inverse(q) * (p - pos);
    // Exact equality works because ClosestPointLocal must return an inside point untouched.
    return ClosestPointLocal(scale, local) == local;
}

}  // namespace sf

#pragma once
// The base of every collider: a solid shape or a trigger volume on an object. While it
// is active and switched on it is part of the physics world: rays and sphere overlaps
// can meet it (solid ones only), and it can start touching other colliders. A collider
// belongs to the nearest rigid body on its object or above it (attachedRigidbody) and
// moves with that body; without one it is static and simply follows its transform.
// The layer used by queries is its object's layer, read at query time.
//
// Shapes are sized by the object's lossyScale. Changes to the authored fields
// (isTrigger, center, size...) take effect at the next physics step; moving the
// transform takes effect at once, also for queries.
#include "platform/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/RuntimeSlot.h"

class btCollisionShape;

namespace sf {

class Rigidbody;
struct ColliderState;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};  // of the shape, in the object's own (scaled) frame

    template <class V>
    void Visit(V& v) {
        v("isTrigger", isTrigger);
        v("center", center);
    }

    Collider();
    Collider(const Collider& other);  // authored fields only
    ~Collider() override;

    // The rigid body this collider moves with: the nearest switched-on Rigidbody on
    // its object or an ancestor; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the shape.
    Bounds bounds() const;
    // The point of the shape nearest `p` (world space); `p` itself when inside.
    Vec3 ClosestPoint(Vec3 p) const;
    bool Contains(Vec3 p) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // --- The shape, for the physics world. Local space: origin at the shape's centre,
    // axes of the object, `scale` (the object's lossyScale, made positive) applied.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    // The authored size; a change makes the world rebuild the shape.
    virtual Vec4 ShapeKey() const = 0;
    // The entry of the ray o + t d (|d| = 1, 0 <= t <= maxT) into the shape, with the
    // outward normal there. False when it misses or starts inside.
    virtual bool RaycastLocal(Vec3 scale, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const = 0;
    // The nearest point of the solid shape; `p` itself when inside.
    virtual Vec3 ClosestPointLocal(Vec3 scale, Vec3 p) const = 0;
    virtual Vec3 ExtentsLocal(Vec3 scale) const = 0;  // half size of the local box around it
    virtual float VolumeLocal(Vec3 scale) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    // The shape's frame in the world right now (from the transform) and the scale it
    // is sized by.
    void PoseFromTransform(Vec3& position, Quat& rotation) const;
    Vec3 ShapeScale() const;
    // The frame the world last placed the shape at, or the transform's when it is not
    // in the world.
    void CurrentPose(Vec3& position, Quat& rotation, Vec3& scale) const;

    RuntimeSlot<ColliderState> state_;
};

}  // namespace sf

#pragma once
// Where an object is: local position, rotation and scale under its parent, with the
// world pose derived on demand and cached until something above it moves. Every
// GameObject has exactly one; it lives and dies with its object.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace sf {

class GameObject;

// Told when a transform's world pose may have changed: it or an ancestor moved, or it
// was re-parented. The physics world watches the transforms of its colliders and bodies
// this way, so a query re-poses only what moved. A transform has at most one watcher.
class TransformWatcher {
public:
    virtual void TransformMoved() = 0;
    virtual void TransformReparented() = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Tracked {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local values, relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const;
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalEulerAngles(Vec3 degrees);

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees);
    void SetPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * math::Forward; }
    Vec3 right() const { return rotation() * math::Right; }
    Vec3 up() const { return rotation() * math::Up; }
    void SetForward(Vec3 f) { SetRotation(math::LookRotation(f)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    // Moves by `delta` in world space (or in local axes when `local`).
    void Translate(Vec3 delta, bool local = false);
    // Turns by Euler degrees about the local axes (or world axes when !local).
    void Rotate(Vec3 eulerDegrees, bool local = true);
    // Moves around `point` and turns by the same angle.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    // Points +z at `target`, keeping +y near `up`.
    void LookAt(Vec3 target, Vec3 up = math::Up);

    // Hierarchy. Re-parenting keeps the world pose unless worldPositionStays is false.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;  // throws out_of_range past the end
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a path of child names, "Arms/Hand"; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // The watcher is told once per change of world pose until the pose is read again:
    // whoever watches must read localToWorldMatrix() after each notice.
    void SetWatcher(TransformWatcher* w) { watcher_ = w; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void NotifyReparented();
    void DetachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.f};  // cached local-to-world
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    TransformWatcher* watcher_ = nullptr;
};

}  // namespace sf

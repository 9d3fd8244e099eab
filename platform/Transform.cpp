/*
 * Keeps each transform's local pose and place in the tree, and derives world poses lazily. Setters
 * store local values and mark the subtree dirty; world setters first convert through the parent.
 * World reads go through localToWorldMatrix, which refreshes dirty ancestors before the transform
 * itself.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace sf {

Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    // Kept at unit length, so repeated turns do not drift and the matrix built from it does not
    // pick up scale.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(math::Euler(degrees)); }

// Relies on reads cleaning ancestors first: a clean transform never sits under a dirty one, so
// stopping at a dirty node misses nothing below it.
void Transform::MarkDirty() {
    // Descendants of a dirty transform are dirty already, and their watchers were told
    // when they became so.
    if (dirty_) return;
    dirty_ = true;
    if (watcher_) watcher_->TransformMoved();
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::NotifyReparented() {
    if (watcher_) watcher_->TransformReparented();
    for (Transform* c : children_) c->NotifyReparented();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Translation x rotation x scale, written out: the two extra matrix products
        // were a tenth of a busy frame.
        glm::mat3 r = glm::mat3_cast(localRotation_);
        Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0), Vec4(r[2] * localScale_.z, 0),
                   Vec4(localPosition_, 1));
        if (parent_) {
            world_ = parent_->localToWorldMatrix() * local;
            // Kept apart from the matrix, whose columns also contain scale. The parent was
            // refreshed on the line above, so its rotation comes from the cache.
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    // Called for its side effect of refreshing worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }

// Column lengths carry no sign: a root with local scale -2 on x reports 2.
Vec3 Transform::lossyScale() const {
    const Mat4& m = localToWorldMatrix();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

// Under an unrotated parent at x = 10 with scale 2, world x = 12 is stored as local x = 1.
void Transform::SetPosition(Vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(Quat q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(math::Euler(degrees)); }

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.f)); }

Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.f)); }

void Transform::Translate(Vec3 delta, bool local) { SetPosition(position() + (local ? rotation() * delta : delta)); }

void Transform::Rotate(Vec3 eulerDegrees, bool local) {
    Quat r = math::Euler(eulerDegrees);
    if (local)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat r = math::AngleAxis(degrees, axis);
    // Turns the offset from the point: an object at (3,0,0) going 180 degrees about y around
    // (1,0,0) has offset (2,0,0), which becomes (-2,0,0), and lands at (-1,0,0).
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) { SetRotation(math::LookRotation(target - position(), up)); }

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // The world pose must be read before parent_ changes.
    Vec3 p = position();
    Quat q = rotation();
    Vec3 s = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1);
        // Divides per axis: world scale 2 under a parent of scale 4 becomes local 0.5. The floor
        // avoids dividing by zero under a flattened parent.
        localScale_ = s / glm::max(ps, Vec3(1e-6f));
        localRotation_ = newParent ? glm::normalize(glm::inverse(newParent->rotation()) * q) : q;
        localPosition_ = newParent ? newParent->InverseTransformPoint(p) : p;
    }
    // MarkDirty returns early on a dirty transform, so the flag must be down for the move to reach
    // the watchers.
    dirty_ = false;
    MarkDirty();
    NotifyReparented();
    owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const { return At(children_, index); }

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    // Takes one name per pass: "Arms/Hand" finds Arms, then Hand below it. The first child with a
    // matching name wins and there is no backtracking to a namesake. An empty path returns this
    // transform.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the index refers to the remaining siblings: moving A in A, B,
    // C to 2 leaves B, C and gives B, C, A.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

}  // namespace sf

#pragma once
// A box-shaped collider: `size` along the object's axes, around `center`, both in the
// object's own frame (the object's scale applies).
#include "platform/physics/Collider.h"

namespace sf {

class BoxCollider : public Collider {
    SF_COMPONENT(BoxCollider)
public:
    Vec3 size{1, 1, 1};

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("size", size);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec4 ShapeKey() const override { return Vec4(size, 0); }
    bool RaycastLocal(Vec3 scale, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const override;
    Vec3 ClosestPointLocal(Vec3 scale, Vec3 p) const override;
    Vec3 ExtentsLocal(Vec3 scale) const override { return HalfExtents(scale); }
    float VolumeLocal(Vec3 scale) const override;

private:
    Vec3 HalfExtents(Vec3 scale) const;
};

}  // namespace sf

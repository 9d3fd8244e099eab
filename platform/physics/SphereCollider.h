#pragma once
// A ball-shaped collider of `radius` around `center`. The radius grows with the
// largest axis of the object's scale, so the ball stays round.
#include "platform/physics/Collider.h"

namespace sf {

class SphereCollider : public Collider {
    SF_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", radius);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec4 ShapeKey() const override { return Vec4(radius, 0, 0, 0); }
    bool RaycastLocal(Vec3 scale, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const override;
    Vec3 ClosestPointLocal(Vec3 scale, Vec3 p) const override;
    Vec3 ExtentsLocal(Vec3 scale) const override { return Vec3(ScaledRadius(scale)); }
    float VolumeLocal(Vec3 scale) const override;

private:
    float ScaledRadius(Vec3 scale) const;
};

}  // namespace sf

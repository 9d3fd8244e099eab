#pragma once
// A capsule: a cylinder with half-ball ends, `height` long in all (ends included)
// along the object's x, y or z axis (`direction` 0, 1, 2), `radius` thick, around
// `center`. The radius grows with the larger of the other two axes of the object's
// scale; a height below twice the radius gives a ball.
#include "platform/physics/Collider.h"

namespace sf {

class CapsuleCollider : public Collider {
    SF_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 = x, 1 = y, 2 = z

    template <class V>
    void Visit(V& v) {
        Collider::Visit(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;
    Vec4 ShapeKey() const override { return Vec4(radius, height, float(direction), 0); }
    bool RaycastLocal(Vec3 scale, Vec3 o, Vec3 d, float maxT, float& t, Vec3& normal) const override;
    Vec3 ClosestPointLocal(Vec3 scale, Vec3 p) const override;
    Vec3 ExtentsLocal(Vec3 scale) const override;
    float VolumeLocal(Vec3 scale) const override;

private:
    // The scaled shape: radius, half the length of the straight part, and the axis.
    struct Dims {
        float radius;
        float halfSegment;
        int axis;
    };
    Dims Scaled(Vec3 scale) const;
};

}  // namespace sf

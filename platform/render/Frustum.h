#pragma once
// The volume a projection sees, as six planes, for culling: whether a bounding sphere
// can show in it, and whether the shadow a sphere throws along the light can fall into
// it. Both answers err on the side of drawing: a sphere just off a corner may pass, a
// sphere that reaches in never fails.
#include "platform/Math.h"

namespace sf {

struct BoundingSphere {
    Vec3 centre{0, 0, 0};
    float radius = 0.f;
};

class Frustum {
public:
    // Everything passes: the volume before anything was set.
    Frustum();
    // The volume -w <= x, y, z <= w of the clip space of `viewProjection` (GL's depth
    // range, -1 to 1). Works for perspective and orthographic projections.
    static Frustum FromViewProjection(const Mat4& viewProjection);

    bool Intersects(const BoundingSphere& sphere) const;
    // Whether the sphere swept from where it is to infinity along `lightDirection` (the
    // way the light travels) touches the volume: only then can its shadow fall inside.
    bool ShadowReaches(const BoundingSphere& sphere, Vec3 lightDirection) const;

private:
    // Inside where dot(xyz, p) + w >= 0; xyz is a unit vector, so that is a distance.
    Vec4 planes_[6];
};

// `local` (a mesh's bounds) carried by `model`: the radius grows with the largest scale.
BoundingSphere TransformSphere(const BoundingSphere& local, const Mat4& model);

}  // namespace sf

#include "platform/render/Frustum.h"

#include <algorithm>

namespace sf {
namespace {

float Distance(const Vec4& plane, Vec3 point) { return glm::dot(Vec3(plane), point) + plane.w; }

}  // namespace

Frustum::Frustum() {
    for (Vec4& p : planes_) p = Vec4(0, 0, 0, 1);
}

Frustum Frustum::FromViewProjection(const Mat4& m) {
    // Each plane is the fourth row of the matrix plus or minus one of the others
    // (GLM's matrices are column-major: row i is m[0][i], m[1][i], m[2][i], m[3][i]).
    auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    Vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        f.planes_[axis * 2] = w + row(axis);
        f.planes_[axis * 2 + 1] = w - row(axis);
    }
    for (Vec4& p : f.planes_) {
        float length = glm::length(Vec3(p));
        p = length > 0.f ? p / length : Vec4(0, 0, 0, 1);
    }
    return f;
}

bool Frustum::Intersects(const BoundingSphere& sphere) const {
    for (const Vec4& p : planes_)
        if (Distance(p, sphere.centre) < -sphere.radius) return false;
    return true;
}

bool Frustum::ShadowReaches(const BoundingSphere& sphere, Vec3 lightDirection) const {
    // A plane shuts the swept sphere out only if the sphere lies wholly outside it and
    // the light carries it further out (or along it), never back in.
    for (const Vec4& p : planes_)
        if (Distance(p, sphere.centre) < -sphere.radius && glm::dot(Vec3(p), lightDirection) <= 0.f) return false;
    return true;
}

BoundingSphere TransformSphere(const BoundingSphere& local, const Mat4& model) {
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return {Vec3(model * Vec4(local.centre, 1.f)), local.radius * scale};
}

}  // namespace sf

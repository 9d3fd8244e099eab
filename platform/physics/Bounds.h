#pragma once
// An axis-aligned box in world space: what a collider covers.
#include "platform/Math.h"

namespace sf {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size on each axis

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    bool Contains(Vec3 p) const { return glm::all(glm::lessThanEqual(glm::abs(p - center), extents)); }
};

}  // namespace sf

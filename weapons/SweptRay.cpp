/*
 * Picks one ray or two by comparing the direction of the move with the look.
 */
#include "weapons/SweptRay.h"

#include <cmath>

namespace sf {

namespace {
constexpr float kAligned = 0.9999f;  // cosine below which the move and the look differ
constexpr float kTiny = 1e-6f;
}  // namespace

bool SweptRay::Cast(Vec3 from, Vec3 to, Vec3 direction, float lookAhead, RaycastHit& hit, int layerMask) {
    const Vec3 look = math::Normalized(direction);
    const Vec3 moved = to - from;
    const float distance = glm::length(moved);
    PhysicsWorld& physics = Physics();
    // The length test comes first, so a weapon that has not moved never causes a division by zero.
    if (distance < kTiny || glm::dot(moved / distance, look) >= kAligned) {
        if (look == Vec3(0)) return false;
        return physics.Raycast(from, look, hit, distance + lookAhead, layerMask);
    }
    if (physics.Raycast(from, moved, hit, distance, layerMask)) return true;
    if (look == Vec3(0) || !physics.Raycast(to, look, hit, lookAhead, layerMask)) return false;
    // The second ray measures from `to`: after a move of 2, a hit 0.3 further on becomes 2.3.
    hit.distance += distance;
    return true;
}

}  // namespace sf

#include "platform/animation/TwoBoneIK.h"

#include <cmath>

#include "platform/Log.h"

namespace sf {

SF_REGISTER_COMPONENT(TwoBoneIK)

namespace {
constexpr float kTiny = 1e-6f;

float AngleBetween(Vec3 a, Vec3 b) {
    return std::acos(std::clamp(glm::dot(math::Normalized(a), math::Normalized(b)), -1.f, 1.f));
}

// The interior angle facing side `opposite` in a triangle with sides a, b.
float LawOfCosines(float a, float b, float opposite) {
    return std::acos(std::clamp((a * a + b * b - opposite * opposite) / (2 * a * b), -1.f, 1.f));
}

// Any direction at right angles to `v`.
Vec3 Perpendicular(Vec3 v) {
    Vec3 other = std::abs(v.y) < 0.9f * glm::length(v) ? math::Up : math::Right;
    return math::Normalized(glm::cross(v, other));
}

// A world rotation of `t` about its own position.
void TurnWorld(Transform& t, float radians, Vec3 axis) { t.SetRotation(glm::angleAxis(radians, axis) * t.rotation()); }
}  // namespace

void TwoBoneIK::LateUpdate() {
    if (!ikActive || weight <= 0) return;
    if (!root || !mid || !tip || !target) {
        if (!reportedMissing_)
            Log::Write("TwoBoneIK of '" + gameObject().name + "': root, mid, tip and target must all be set");
        reportedMissing_ = true;
        return;
    }
    Solve();
}

void TwoBoneIK::Solve() {
    if (!root || !mid || !tip || !target) return;
    const Quat rootBefore = root->localRotation();
    const Quat midBefore = mid->localRotation();
    const Vec3 goal = target->position();
    SolveLengths(goal, BendAxis());
    if (hint) TurnTowardsHint(goal);
    if (weight < 1) {
        root->SetLocalRotation(math::Lerp(rootBefore, root->localRotation(), weight));
        mid->SetLocalRotation(math::Lerp(midBefore, mid->localRotation(), weight));
    }
}

Vec3 TwoBoneIK::BendAxis() const {
    const Vec3 a = root->position();
    const Vec3 ac = tip->position() - a;
    Vec3 axis = glm::cross(ac, mid->position() - a);
    // A straight chain has no bend plane of its own: take the hint's, or any.
    if (glm::length(axis) < kTiny && hint) axis = glm::cross(ac, hint->position() - a);
    if (glm::length(axis) < kTiny) return Perpendicular(ac);
    return glm::normalize(axis);
}

// Sets the elbow's angle so root-to-tip is as long as root-to-goal (law of cosines),
// keeping the root-to-tip direction; then swings the chain onto the goal.
void TwoBoneIK::SolveLengths(Vec3 goal, Vec3 bendAxis) {
    const Vec3 a = root->position(), b = mid->position(), c = tip->position();
    const float lab = glm::length(b - a), lcb = glm::length(c - b);
    if (lab < kTiny || lcb < kTiny) return;
    // A hair short of straight, so the bend plane survives into the next frame.
    const float slack = 1e-5f * (lab + lcb);
    const float lat = std::clamp(glm::length(goal - a), slack, lab + lcb - slack);

    const float elbowNow = AngleBetween(a - b, c - b);
    const float elbowWanted = LawOfCosines(lab, lcb, lat);
    const float rootNow = AngleBetween(c - a, b - a);
    const float rootWanted = LawOfCosines(lab, lat, lcb);
    TurnWorld(*mid, elbowWanted - elbowNow, bendAxis);
    TurnWorld(*root, rootWanted - rootNow, bendAxis);

    // The root-to-tip direction is (up to rounding) what it was; swing it onto the goal.
    const Vec3 ac = tip->position() - a, ag = goal - a;
    Vec3 swingAxis = glm::cross(ac, ag);
    const float swing = AngleBetween(ac, ag);
    if (glm::length(swingAxis) < kTiny) {
        if (swing < 0.5f) return;  // already aligned
        swingAxis = bendAxis;      // exactly opposite: any turn in the bend plane
    }
    TurnWorld(*root, swing, glm::normalize(swingAxis));
}

// Twists the solved chain about the root-to-goal line so the elbow points at the hint.
void TwoBoneIK::TurnTowardsHint(Vec3 goal) {
    const Vec3 a = root->position();
    const Vec3 line = math::Normalized(goal - a);
    if (glm::length(line) < kTiny) return;
    auto flatten = [&](Vec3 v) { return v - line * glm::dot(v, line); };
    const Vec3 elbow = flatten(mid->position() - a), wanted = flatten(hint->position() - a);
    if (glm::length(elbow) < kTiny || glm::length(wanted) < kTiny) return;
    const float angle = std::atan2(glm::dot(glm::cross(elbow, wanted), line), glm::dot(elbow, wanted));
    TurnWorld(*root, angle, line);
}

}  // namespace sf

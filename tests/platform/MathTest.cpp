// The conventions every rule of the game leans on: axes, turns, look rotations, Euler
// order and clamped interpolation.
#include <gtest/gtest.h>

#include "platform/Math.h"

namespace sf {
namespace {

// Compares by distance, so the tolerance covers the three components together; the message prints
// the actual value `a`.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(glm::distance(a, b), 0.f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

TEST(Math, PositiveTurnAboutUpCarriesForwardToRight) {
    // Both signs matter: a positive yaw turns right, and a positive pitch looks down, not up.
    ExpectNear(math::AngleAxis(90, math::Up) * math::Forward, math::Right, "yaw 90");
    ExpectNear(math::AngleAxis(90, math::Right) * math::Forward, -math::Up, "pitch 90 looks down");
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0.2f, -0.5f, 3}};
    for (Vec3 d : dirs) {
        Quat q = math::LookRotation(d);
        ExpectNear(q * math::Forward, glm::normalize(d), "forward");
        // A level right axis rules out roll, and an up axis with positive y rules out the
        // upside-down answer, which is level too.
        EXPECT_NEAR((q * math::Right).y, 0.f, 1e-5f) << "right stays level";
        EXPECT_GT((q * math::Up).y, 0.f);
    }
    // A zero vector has no direction to normalise, so the result is defined as no turn.
    EXPECT_EQ(math::LookRotation(Vec3(0)), math::Identity());
}

TEST(Math, EulerAppliesZThenXThenYAndRoundTrips) {
    Quat q = math::Euler({30, 45, 60});
    // In a quaternion product the rightmost factor acts first: z, then x, then y.
    Quat expected =
        math::AngleAxis(45, math::Up) * math::AngleAxis(30, math::Right) * math::AngleAxis(60, math::Forward);
    EXPECT_NEAR(math::Angle(q, expected), 0.f, 1e-3f);
    const Vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {80, 10, 350}};
    // Compares turns, not angles, because several triples describe one turn: 270 about y equals
    // -90.
    for (Vec3 e : angles)
        EXPECT_NEAR(math::Angle(math::Euler(math::ToEuler(math::Euler(e))), math::Euler(e)), 0.f, 1e-2f);
}

TEST(Math, InterpolationFactorsAreClamped) {
    EXPECT_EQ(math::Lerp(0.f, 10.f, 2.f), 10.f);
    EXPECT_EQ(math::Lerp(0.f, 10.f, -1.f), 0.f);
    ExpectNear(math::Lerp(Vec3(0), Vec3(2), 0.5f), Vec3(1), "vector half way");
    Quat a = math::Identity(), b = math::AngleAxis(90, math::Up);
    EXPECT_NEAR(math::Angle(math::Slerp(a, b, 5.f), b), 0.f, 1e-3f);
    // Half way between no turn and 90 degrees is 45 by symmetry, even for a plain blend.
    EXPECT_NEAR(math::Angle(math::Lerp(a, b, 0.5f), math::AngleAxis(45, math::Up)), 0.f, 1e-2f);
    EXPECT_EQ(math::Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 3.f), Color(1, 1, 1, 1));
}

}  // namespace
}  // namespace sf

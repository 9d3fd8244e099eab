// Two-bone IK: the tip reaches what it can reach, points at what it cannot, bones keep
// their lengths, the hint picks the bend, and the solve follows the animation update.
#include <gtest/gtest.h>

#include "AnimationFixtures.h"
#include "platform/animation/Animation.h"
#include "platform/animation/TwoBoneIK.h"

namespace sf {
namespace {

class TwoBoneIKTest : public ::testing::Test {
protected:
    // shoulder at the origin, elbow and hand along `elbow` and `hand` (world), under a
    // parent that is turned and moved so local and world differ.
    void Build(Vec3 elbowAt, Vec3 handAt) {
        GameObject* body = scene.CreateObject("Body");
        body->transform().SetPosition({1, 2, 3});
        body->transform().SetRotation(math::Euler({10, 30, 0}));
        shoulder = scene.CreateObject("Shoulder", &body->transform());
        shoulder->transform().SetPosition(origin);
        elbow = scene.CreateObject("Elbow", &shoulder->transform());
        elbow->transform().SetPosition(origin + elbowAt);
        hand = scene.CreateObject("Hand", &elbow->transform());
        hand->transform().SetPosition(origin + handAt);
        goal = scene.CreateObject("Goal");
        pole = scene.CreateObject("Pole");
        ik = body->AddComponent<TwoBoneIK>();
        ik->root = &shoulder->transform();
        ik->mid = &elbow->transform();
        ik->tip = &hand->transform();
        ik->target = &goal->transform();
        upper = glm::distance(origin, origin + elbowAt);
        lower = glm::distance(elbowAt, handAt);
    }
    Vec3 At(GameObject* o) const { return o->transform().position(); }
    void ExpectLengthsKept() const {
        EXPECT_NEAR(glm::distance(At(shoulder), At(elbow)), upper, 1e-4);
        EXPECT_NEAR(glm::distance(At(elbow), At(hand)), lower, 1e-4);
        EXPECT_NEAR(glm::distance(At(shoulder), origin), 0, 1e-5) << "the root stays put";
    }

    Engine engine;
    Scene& scene = engine.scene();
    const Vec3 origin{1, 2, 3};
    GameObject *shoulder = nullptr, *elbow = nullptr, *hand = nullptr, *goal = nullptr, *pole = nullptr;
    TwoBoneIK* ik = nullptr;
    float upper = 0, lower = 0;
};

TEST_F(TwoBoneIKTest, ReachesReachableTargetsAndKeepsBoneLengths) {
    struct Case {
        Vec3 elbow, hand;  // the starting chain, relative to the shoulder
        Vec3 target;       // relative to the shoulder
    };
    const Case cases[] = {
        {{0, -1, 0}, {0.3f, -1.8f, 0.2f}, {0.5f, -1, 0.5f}},  // bent arm, target in front
        {{0, -1, 0}, {0.3f, -1.8f, 0.2f}, {-1.2f, 0.4f, 0}},  // behind and above
        {{0, 0, 1}, {0, 0, 2}, {0, 1, 1}},                    // straight chain: no bend plane of its own
        {{0, 0, 1}, {0, 0, 2}, {0, 0, 0.3f}},                 // straight and folded almost shut
        {{1, 0, 0}, {1, 0, 1.5f}, {0.8f, 0.8f, 0.8f}},        // unequal bones
    };
    for (const Case& c : cases) {
        Build(c.elbow, c.hand);
        goal->transform().SetPosition(origin + c.target);
        engine.Step();
        EXPECT_NEAR(glm::distance(At(hand), At(goal)), 0, 1e-3)
            << "target " << c.target.x << "," << c.target.y << "," << c.target.z;
        ExpectLengthsKept();
    }
}

TEST_F(TwoBoneIKTest, PointsStraightAtTargetsOutOfReach) {
    Build({0, -1, 0}, {0.5f, -1.5f, 0});
    goal->transform().SetPosition(origin + Vec3(4, 3, 0));
    engine.Step();
    ExpectLengthsKept();
    const Vec3 toGoal = glm::normalize(At(goal) - origin);
    EXPECT_NEAR(glm::distance(At(hand), origin + toGoal * (upper + lower)), 0, 0.01);
    EXPECT_NEAR(glm::distance(At(elbow), origin + toGoal * upper), 0, 0.01);
}

TEST_F(TwoBoneIKTest, TheHintChoosesWhichWayTheElbowBends) {
    for (float side : {1.f, -1.f}) {
        Build({0, -1, 0}, {0.3f, -1.8f, 0});
        goal->transform().SetPosition(origin + Vec3(0, -1.5f, 0));
        pole->transform().SetPosition(origin + Vec3(0, -0.7f, side * 2));
        ik->hint = &pole->transform();
        engine.Step();
        EXPECT_NEAR(glm::distance(At(hand), At(goal)), 0, 1e-3);
        EXPECT_GT(side * (At(elbow).z - origin.z), 0.3f) << "the elbow bends towards the hint";
        ExpectLengthsKept();
    }
}

TEST_F(TwoBoneIKTest, WeightAndSwitchesLeaveTheAnimatedPose) {
    Build({0, -1, 0}, {0.3f, -1.8f, 0.2f});
    goal->transform().SetPosition(origin + Vec3(0.5f, -1, 0.5f));
    const Vec3 start = At(hand);
    ik->ikActive = false;
    engine.Step();
    EXPECT_EQ(At(hand), start);
    ik->ikActive = true;
    ik->SetEnabled(false);
    engine.Step();
    EXPECT_EQ(At(hand), start);
    ik->SetEnabled(true);
    ik->weight = 0.5f;
    engine.Step();
    const float half = glm::distance(At(hand), At(goal));
    EXPECT_GT(half, 1e-2) << "half weight stops short";
    EXPECT_LT(half, glm::distance(start, At(goal)));
    ExpectLengthsKept();
}

TEST_F(TwoBoneIKTest, SolvesAfterTheAnimationUpdateEveryFrame) {
    Build({0, -1, 0}, {0.3f, -1.8f, 0.2f});
    goal->transform().SetPosition(origin + Vec3(0.5f, -1, 0.5f));
    // A clip that swings the shoulder about every frame, as a walk cycle would.
    auto* player = shoulder->AddComponent<Animation>();
    player->clip =
        Asset<AnimationClip>(test::MakeClip(R"({ "length": 1, "loop": true, "curves": [ { "property": "rotation",
        "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [40, 0, 0] }, { "time": 1, "value": [0, 0, 0] } ] } ] })"));
    player->Play();
    for (int frame = 0; frame < 20; ++frame) {
        engine.Step();
        EXPECT_NEAR(glm::distance(At(hand), At(goal)), 0, 1e-3) << "frame " << frame;
    }
}

}  // namespace
}  // namespace sf

// Joints: a hinge keeps to its angles, a cone-twist joint to its cone, a pin keeps
// its bodies together; linked bodies never push each other apart; the link holds
// while bodies switch between kinematic and dynamic and goes with either object.
// Scenes are authored as content, the way templates author ragdolls.
#include <nlohmann/json.hpp>

#include "PhysicsFixtures.h"
#include "platform/ContentLoader.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PointJoint.h"

namespace sf {
namespace {

using nlohmann::json;

class Joints : public test::PhysicsScene {
protected:
    // A kinematic "Parent" box at (0, 5, 0) and a dynamic "Child" box hanging or lying
    // next to it, linked by `joint` (a component entry, connected to the parent).
    // The child's box sits at `childCenter` in its own frame: its centre of mass is
    // away from its origin, as on a limb whose origin is its shoulder.
    void Build(json joint, Vec3 childPosition, Vec3 childSize, Vec3 childCenter = {0, 0, 0}) {
        joint["connectedBody"] = {{"ref", "parent"}};
        const json doc = {{"objects",
                           {{{"id", "parent"},
                             {"name", "Parent"},
                             {"position", {0, 5, 0}},
                             {"components",
                              {{{"type", "BoxCollider"}, {"size", {0.4, 0.4, 0.4}}},
                               {{"type", "Rigidbody"}, {"isKinematic", true}}}}},
                            {{"name", "Child"},
                             {"position", {childPosition.x, childPosition.y, childPosition.z}},
                             {"components",
                              {{{"type", "BoxCollider"},
                                {"size", {childSize.x, childSize.y, childSize.z}},
                                {"center", {childCenter.x, childCenter.y, childCenter.z}}},
                               {{"type", "Rigidbody"}, {"mass", 2}},
                               joint}}}}}};
        Scene inert;
        std::vector<ContentError> errors;
        ASSERT_TRUE(ContentLoader::LoadSceneJson(doc, "joints.json", inert, errors))
            << ContentLoader::JoinErrors(errors);
        for (GameObject* root : scene.Adopt(inert)) scene.Awaken(root);
    }
    Rigidbody& Parent() const { return *scene.Find("Parent")->GetComponent<Rigidbody>(); }
    Rigidbody& Child() const { return *scene.Find("Child")->GetComponent<Rigidbody>(); }
    template <class J>
    J& ChildJoint() const {
        return *scene.Find("Child")->GetComponent<J>();
    }
    float Gap(const Joint& j) const { return math::Distance(j.WorldAnchor(), j.ConnectedWorldAnchor()); }
};

struct HingeCase {
    const char* name;
    float torque;  // about the hinge axis, every frame
    float angle;   // where the hinge stops
};

class HingeLimits : public Joints, public ::testing::WithParamInterface<HingeCase> {};

TEST_P(HingeLimits, TurnsAboutItsAxisUpToTheLimit) {
    const HingeCase c = GetParam();
    // The child's origin is the hinge, about world x, its box hangs below it; the
    // limits are uneven, so a wrong sign would stop at the other one.
    Build({{"type", "HingeJoint"}, {"axis", {1, 0, 0}}, {"minAngle", -20}, {"maxAngle", 60}}, {0, 4.8f, 0},
          {0.2f, 1, 0.2f}, {0, -0.5f, 0});
    physics.SetGravity({0, 0, 0});
    HingeJoint& hinge = ChildJoint<HingeJoint>();
    for (int i = 0; i < 120; ++i) {
        Child().AddTorque({c.torque, 0, 0});
        engine.Step();
        ASSERT_LT(Gap(hinge), 0.02f) << "frame " << i;
    }
    ASSERT_TRUE(hinge.IsLinked());
    EXPECT_NEAR(hinge.angle(), c.angle, 3);
    // The child's free end lies where the same turn of the rest pose puts it.
    const Vec3 end = Child().position() + Child().rotation() * Vec3(0, -1, 0);
    const Vec3 expected = Vec3(0, 4.8f, 0) + math::AngleAxis(c.angle, {1, 0, 0}) * Vec3(0, -1, 0);
    EXPECT_LT(math::Distance(end, expected), 0.06f);
    EXPECT_NEAR(end.x, 0, 0.01f) << "a hinge turns about its axis only";
}

INSTANTIATE_TEST_SUITE_P(Torques, HingeLimits,
                         ::testing::Values(HingeCase{"Forward", 10, 60}, HingeCase{"Back", -10, -20}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(Joints, ConeTwistHoldsTheLimbInsideItsCone) {
    // An arm lying out along +x from the parent's side: gravity would swing it straight
    // down, turning it about z, the axis square to both; its 30 degree limit stops it
    // (the 10 degrees about the secondary axis y would stop it sooner).
    Build({{"type", "CharacterJoint"},
           {"anchor", {-0.5, 0, 0}},
           {"axis", {1, 0, 0}},
           {"secondaryAxis", {0, 1, 0}},
           {"swing1Limit", 10},
           {"swing2Limit", 30},
           {"twistLimit", 10}},
          {0.7f, 5, 0}, {1, 0.2f, 0.2f});
    CharacterJoint& shoulder = ChildJoint<CharacterJoint>();
    float worst = 0;
    for (int i = 0; i < 180; ++i) {
        engine.Step();
        worst = std::max(worst, Gap(shoulder));
    }
    EXPECT_LT(worst, 0.03f);
    const Vec3 along = Child().rotation() * Vec3(1, 0, 0);
    const float swing = math::Angle(along, Vec3(1, 0, 0));
    EXPECT_NEAR(swing, 30, 4) << "hangs at the cone's edge";
    EXPECT_LT(along.y, 0) << "it hangs down";
}

// Two boxes overlapping by half, pinned where they overlap: linked bodies never
// collide, so nothing pushes the child out while both stay still.
TEST_F(Joints, PinHoldsThroughKinematicSwitchesAndGoesWithItsObject) {
    Build({{"type", "PointJoint"}, {"anchor", {0, 0.25, 0}}}, {0, 4.9f, 0}, {0.4f, 0.4f, 0.4f});
    PointJoint& pin = ChildJoint<PointJoint>();
    physics.SetGravity({0, 0, 0});
    engine.Step(30);
    EXPECT_TRUE(pin.IsLinked());
    EXPECT_LT(glm::length(Child().velocity()), 1e-3f) << "the linked boxes pushed each other";

    physics.SetGravity({0, -9.81f, 0});
    Child().AddForce({3, 0, 0}, ForceMode::Impulse);
    engine.Step(30);
    EXPECT_LT(Gap(pin), 0.02f);
    EXPECT_GT(Child().position().y, 4.5f) << "hangs from the kinematic parent";

    // Both dynamic: they fall together. Both kinematic: no link is needed.
    Parent().isKinematic = false;
    engine.Step(30);
    EXPECT_TRUE(pin.IsLinked());
    EXPECT_LT(Parent().position().y, 4.5f) << "the parent falls";
    EXPECT_LT(Gap(pin), 0.02f) << "and the child with it";
    Child().isKinematic = true;
    Parent().isKinematic = true;
    engine.Step();
    EXPECT_FALSE(pin.IsLinked());
    Child().isKinematic = false;
    engine.Step(20);
    EXPECT_TRUE(pin.IsLinked());
    EXPECT_LT(Gap(pin), 0.02f);

    // Gone with the parent's object: the child falls free.
    Destroy(&Parent().gameObject());
    engine.Step();
    EXPECT_FALSE(pin.IsLinked());
    const float before = Child().position().y;
    engine.Step(30);
    EXPECT_LT(Child().position().y, before - 1) << "nothing holds the child any more";
}

// A hard blow on a light limb swings it far round its joint within one step; the
// joint puts it back, so it never lies further than its projection distance away.
TEST_F(Joints, HardBlowOnALightLimbNeverPullsItOffItsJoint) {
    Build({{"type", "PointJoint"}, {"anchor", {0, 0.3, 0}}, {"projectionDistance", 0.02}}, {0, 4.5f, 0},
          {0.2f, 0.4f, 0.2f});
    Parent().mass = 30;
    Parent().isKinematic = false;
    Child().AddForce(Vec3(0, 0.3f, 1) * 200.f, ForceMode::Impulse);
    for (int i = 0; i < 60; ++i) {
        engine.Step();
        ASSERT_LE(Gap(ChildJoint<PointJoint>()), 0.021f) << "frame " << i;
    }
    EXPECT_GT(Parent().velocity().z, 1) << "the blow carries the whole body";
}

}  // namespace
}  // namespace sf

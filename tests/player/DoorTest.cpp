// A door is open before the character gets to it: the kick starts early enough for
// the leaves to have swung by the time the view is within its clearance of the door,
// at full speed and in slow motion alike, and the run is never held up for it.
#include "player/PlayerScene.h"

#include "platform/animation/Animation.h"
#include "player/CameraClearance.h"
#include "player/DoorsAhead.h"

namespace sf {
namespace {

class DoorAhead : public test::PlayerScene, public ::testing::WithParamInterface<float> {};

TEST_P(DoorAhead, OpensBeforeTheCharacterReachesIt) {
    const float scale = GetParam();
    Open("player/door_ahead.json");
    GameObject& door = Named("Door");
    const float doorZ = door.transform().position().z;
    Transform& hinge = *door.transform().Find("HingeLeft");
    const Quat open = math::Euler({0, -105, 0});  // the door clip's last pose
    Time().timeScale = scale;
    bool reached = false;
    int blocked = 0;
    float lastZ = player().transform().position().z;
    float lastSpeed = 0;
    for (int frame = 0; frame < 6000 && !reached; ++frame) {
        engine.Step();
        Time().timeScale = scale;  // nothing else in the level changes it
        const float eyeZ = Camera::main()->transform().position().z;
        blocked += CameraClearance::Blocked(player().EyePoint(), Camera::main()->State(), &player().transform());
        const float z = player().transform().position().z;
        // Past the start's acceleration the run goes on at full speed: no hold.
        if (lastSpeed >= 3 - 1e-4f) {
            EXPECT_NEAR(z - lastZ, 3 * Time().deltaTime, 1e-4f) << "held up before the door at z " << z;
        }
        lastZ = z;
        lastSpeed = player().speed;
        if (eyeZ < doorZ - DoorsAhead::kClearance) continue;
        reached = true;
        EXPECT_FALSE(door.RequireComponent<Animation>().IsPlaying()) << "still swinging when the character got there";
        EXPECT_NEAR(glm::dot(hinge.localRotation() * math::Right, open * math::Right), 1, 1e-4f)
            << "the leaves are not open";
    }
    ASSERT_TRUE(reached) << "the character never got to the door";
    ASSERT_TRUE(StepUntil([&] { return player().transform().position().z > doorZ + 1; }, 4000));
    EXPECT_EQ(blocked, 0) << "the view went into the door";
}

INSTANTIATE_TEST_SUITE_P(TimeScales, DoorAhead, ::testing::Values(1.f, 0.15f));

}  // namespace
}  // namespace sf

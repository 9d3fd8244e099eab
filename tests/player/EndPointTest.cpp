// The level's end volume wins the level exactly once: its collider goes off first.
#include "player/PlayerScene.h"

#include "platform/physics/Collider.h"

namespace sf {
namespace {

using EndPoint = test::PlayerScene;

TEST_F(EndPoint, WinsTheLevelOnce) {
    Open("player/end_point.json", 3);
    Collider& volume = Named("EndPoint").RequireComponent<Collider>();
    ASSERT_TRUE(StepUntil([&] { return !volume.enabled(); }, 600)) << "the player never reached the end";
    EXPECT_EQ(manager().LevelsManager()->CurrentLevel(), 1);
    EXPECT_EQ(player().speed, 0);
    EXPECT_TRUE(player().InAnimation());
    EXPECT_FALSE(player().Rescanning());
    engine.Step();
    EXPECT_TRUE(player().Anim()->IsInState("RunToStop"));

    // Running through it again, before the next level is built, wins nothing more.
    player().SetStartPosition({0, 0, 1});
    player().speed = 3;
    RunGameTime(2);
    EXPECT_GT(player().transform().position().z, 4);
    EXPECT_EQ(manager().LevelsManager()->CurrentLevel(), 1);
}

}  // namespace
}  // namespace sf

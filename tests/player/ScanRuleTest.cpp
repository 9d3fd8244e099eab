// When the game scene opens, the player's start-up ends with the scripted-move flag
// set: in the first level the character runs without scanning or reading taps until
// a move clears the flag. Every later build of a level starts with it clear.
#include "player/PlayerScene.h"

namespace sf {
namespace {

using ScanRule = test::PlayerScene;

TEST_F(ScanRule, FirstLevelAfterOpeningNeitherScansNorShoots) {
    Open("player/enemy_no_door.json");
    int shots = 0;
    RunGameTime(2.5);  // running by now, the enemy well within the scan's reach
    CountShots(*player().WeaponHolder()->Weapon(), shots);
    Tap({270, 480});
    RunGameTime(1);
    EXPECT_TRUE(player().InAnimation());
    EXPECT_GT(player().speed, 0);
    EXPECT_FALSE(TargetingHitBox());
    EXPECT_FLOAT_EQ(Time().timeScale, 1);
    EXPECT_EQ(shots, 0);
}

TEST_F(ScanRule, NextBuildOfTheLevelScansAgain) {
    Open("player/enemy_no_door.json");
    RunGameTime(1);
    manager().Replay();
    // The level is built again and the run restarts with the flag clear.
    ASSERT_TRUE(StepUntil([&] { return !player().InAnimation(); }, 120));
    EXPECT_TRUE(StepUntil([&] { return TargetingHitBox(); }, 300));
}

}  // namespace
}  // namespace sf

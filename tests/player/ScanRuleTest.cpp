// The run is prepared once when the game scene opens, and the character scans and reads
// taps from the start of the first level, as in every later build of a level. (Once the
// start-up left the scripted-move flag set, so a first level without a jump or a door in
// front of its first gunman could not be played.)
#include "player/PlayerScene.h"

namespace sf {
namespace {

using ScanRule = test::PlayerScene;

TEST_F(ScanRule, FirstLevelAfterOpeningScansAndShoots) {
    Open("player/enemy_no_door.json");
    ASSERT_TRUE(StepUntil([&] { return TargetingHitBox(); }, 300));
    EXPECT_FALSE(player().InAnimation());
    EXPECT_GT(player().speed, 0);
    int shots = 0;
    CountShots(*player().WeaponHolder()->Weapon(), shots);
    Tap(ScreenPointOf(player().LookTarget()->transform().position()));
    RunGameTime(0.2);
    EXPECT_EQ(shots, 1);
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

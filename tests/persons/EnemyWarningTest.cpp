// The enemy's answer to the player's aim: the indicator fills over 0.67 s of game
// time (stretched by the slow motion to about 2.4 s of real time), the face turns
// confused 0.3 s in, and the enemy fires once when the indicator is full. A kill
// during the warning ends it: nothing is fired.
#include "player/PlayerScene.h"

#include "persons/FaceController.h"
#include "persons/ShotIndicator.h"
#include "platform/graphics/Camera.h"

namespace sf {
namespace {

using EnemyWarning = test::PlayerScene;

// The lookup result is used unchecked, so the mask must exist under Head/Face. Only the mask's own
// flag is read; a hidden parent makes no difference here.
bool Shown(const Enemy& enemy, const char* mask) {
    return enemy.transform().Find(std::string("Head/Face/") + mask)->gameObject().activeSelf();
}

TEST_F(EnemyWarning, FillsThenFiresOnce) {
    Open("player/enemy_ahead.json");
    Enemy& target = enemy();
    BaseWeapon& weapon = *target.GetComponentInChildren<BaseWeapon>();
    // The indicator's object stays inactive until a warning starts, so the search has to include
    // inactive children.
    ShotIndicator& indicator = *target.GetComponentInChildren<ShotIndicator>(true);
    int shots = 0;
    CountShots(weapon, shots);
    ASSERT_TRUE(StepUntil([&] { return indicator.Showed(); })) << "the player's aim never warned the enemy";
    EXPECT_TRUE(Shown(target, "AggressiveMask"));
    // Two clocks are noted: Time().time is slowed with the game, while frameCount goes on at 60
    // frames to a real second.
    const double warnedAt = Time().time;
    const unsigned long long warnedFrame = Time().frameCount;

    ASSERT_TRUE(StepUntil([&] { return Shown(target, "ConfusionMask"); }, 400));
    // A slowed frame is worth about 0.67 / (2.37 * 60) = 0.0047 s of game time, so this tolerance
    // is finer than one frame.
    EXPECT_NEAR(Time().time - warnedAt, 0.3, 0.003);
    EXPECT_FALSE(Shown(target, "AggressiveMask"));
    EXPECT_EQ(shots, 0);

    ASSERT_TRUE(StepUntil([&] { return shots > 0; }, 400));
    // A full-speed frame is 0.0167 s, which lets the shot come between about 0.653 and 0.687 s
    // after the warning was seen.
    const double frame = 1.0 / 60;
    EXPECT_GE(Time().time - warnedAt, 0.67 - frame - 1e-4) << "the filling counts the frame it starts in";
    EXPECT_LE(Time().time - warnedAt, 0.67 + frame);
    // With this tolerance the warning may last from 140 to 145 frames.
    EXPECT_NEAR(double(Time().frameCount - warnedFrame) / 60, 2.37, 0.05) << "real seconds of warning";
    EXPECT_FALSE(indicator.Showed());
    EXPECT_TRUE(Shown(target, "AggressiveMask"));
    EXPECT_EQ(prefs->GetInt("Player_Ammo"), 50) << "an enemy's shot leaves the player's stored count alone";

    // The count was read in the frame of the first shot; another second of game time would bring
    // out a second one.
    RunGameTime(1);
    EXPECT_EQ(shots, 1);
}

TEST_F(EnemyWarning, KillDuringTheWarningFiresNothing) {
    Open("player/enemy_ahead.json");
    Enemy& target = enemy();
    BaseWeapon& weapon = *target.GetComponentInChildren<BaseWeapon>();
    ShotIndicator& indicator = *target.GetComponentInChildren<ShotIndicator>(true);
    int shots = 0;
    CountShots(weapon, shots);
    ASSERT_TRUE(StepUntil([&] { return indicator.Showed(); }));
    Tap(ScreenPointOf(target.transform().Find("Torso")->position()));
    bool confused = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Noted at each check, before the death is asked about, because a mask that showed
            // briefly would be gone by the time the checks below run.
            confused = confused || Shown(target, "ConfusionMask");
            return target.IsDead();
        },
        120))
        << "the tap did not kill";
    EXPECT_FALSE(indicator.Showed());
    EXPECT_TRUE(Shown(target, "DeadMask"));
    EXPECT_EQ(statistic().Kills, 1);
    EXPECT_NE(Camera::main()->ShakeOffset(), Vec3(0)) << "a kill shakes the picture";

    // One second outlasts the 0.67 s filling, so a shot still pending from the broken warning
    // would have been fired by now.
    RunGameTime(1);
    EXPECT_EQ(Camera::main()->ShakeOffset(), Vec3(0)) << "and the shake is over";
    EXPECT_EQ(shots, 0);
    EXPECT_FALSE(confused) << "killed within 0.3 s: the confused face never shows";
    EXPECT_FALSE(Shown(target, "ConfusionMask"));
}

}  // namespace
}  // namespace sf

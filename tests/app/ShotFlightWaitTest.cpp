// The bot's wait for its own shot counts game time: a shot fired at full speed just
// before a slow motion begins is still on its way long after the frames a full-speed
// flight would take, and the bot must not fire a second round at the same gunman.
#include "app/ShotFlightWait.h"

#include <gtest/gtest.h>

namespace sf {
namespace {

constexpr float kSpeed = 60, kMargin = 4.f / 60.f, kLife = 1.5f;

// Frames of 1/60 s until the wait for a shot 20 units away ends, with the time scale
// dropping to `slowScale` after `fullFrames` frames at full speed.
int FramesUntilFree(int fullFrames, float slowScale) {
    app::ShotFlightWait wait;
    int gunman = 0;
    wait.Start(&gunman, 20, kSpeed, kMargin, kLife);
    for (int f = 1; f < 10000; ++f) {
        wait.Pass((f <= fullFrames ? 1.f : slowScale) / 60.f);
        if (!wait.Waiting(&gunman)) return f;
    }
    return -1;
}

TEST(ShotFlightWait, SlowMotionStretchesTheWaitForTheShot) {
    // 20 units at 60 a second is 1/3 s, and the margin 4 frames: 24 frames at full speed.
    EXPECT_EQ(FramesUntilFree(10000, 1), 24);
    // Tapped 2 frames before a slow motion of 0.15: 2 frames cover 2/60 s, the remaining
    // 22/60 s of game time take 22 / 0.15 frames.
    const int stretched = FramesUntilFree(2, 0.15f);
    EXPECT_GE(stretched, 2 + 146);
    EXPECT_LE(stretched, 2 + 148);
}

TEST(ShotFlightWait, OnlyTheSameTargetWaitsAndNeverPastTheBulletsLife) {
    app::ShotFlightWait wait;
    int gunman = 0, other = 0;
    wait.Start(&gunman, 20, kSpeed, kMargin, kLife);
    EXPECT_TRUE(wait.Waiting(&gunman));
    EXPECT_FALSE(wait.Waiting(&other)) << "another target is not waited for";
    // A target beyond the bullet's reach: the wait ends with the bullet's life.
    wait.Start(&gunman, 1000, kSpeed, kMargin, kLife);
    EXPECT_FLOAT_EQ(wait.SecondsLeft(), kLife);
    wait.Pass(kLife);
    EXPECT_FALSE(wait.Waiting(&gunman));
    // A paused game (no game time passes) keeps waiting.
    wait.Start(&gunman, 20, kSpeed, kMargin, kLife);
    for (int f = 0; f < 600; ++f) wait.Pass(0);
    EXPECT_TRUE(wait.Waiting(&gunman));
}

}  // namespace
}  // namespace sf

// The target scan's slow motion: 0.22 s at full speed, then 0.3 s of game time at
// 0.15 (2 s of real time), then full speed with the run target looked at again.
#include "player/PlayerScene.h"

#include "platform/graphics/PostProcessVolume.h"

namespace sf {
namespace {

using SlowMotion = test::PlayerScene;

struct Sample {
    double gameTime;  // since the target was chosen
    float timeScale;
    bool blurred;
};

TEST_F(SlowMotion, SlowsForThreeTenthsOfGameTimeAfterAShortDelay) {
    Open("player/enemy_ahead.json");
    ASSERT_TRUE(StepUntil([&] { return TargetingHitBox(); })) << "the scan never chose the enemy";
    const double chosenAt = Time().time;
    PostProcessVolume& volume = *FindObjectOfType<PostProcessVolume>();
    std::vector<Sample> samples;
    ASSERT_TRUE(StepUntil(
        [&] {
            samples.push_back({Time().time - chosenAt, Time().timeScale, volume.depthOfField.active});
            return samples.size() > 1 && Time().timeScale == 1 && samples[samples.size() - 2].timeScale != 1;
        },
        400));

    const double frame = 1.0 / 60, slowFrame = 0.15 / 60, eps = 1e-4;
    auto slowStart = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.timeScale != 1; });
    ASSERT_NE(slowStart, samples.end());
    EXPECT_FLOAT_EQ(slowStart->timeScale, 0.15f);
    EXPECT_GE(slowStart->gameTime, 0.22 - eps);
    EXPECT_LE(slowStart->gameTime, 0.22 + frame + eps);
    const Sample& back = samples.back();
    EXPECT_GE(back.gameTime - slowStart->gameTime, 0.3 - eps);
    EXPECT_LE(back.gameTime - slowStart->gameTime, 0.3 + slowFrame + eps);
    const long realFrames = std::distance(slowStart, samples.end()) - 1;
    EXPECT_NEAR(double(realFrames), 120.0, 1.0) << "0.3 s at 0.15 is 2 s of real time";
    for (auto s = samples.begin(); s != samples.end() - 1; ++s) EXPECT_TRUE(s->blurred) << "at " << s->gameTime;

    EXPECT_FALSE(volume.depthOfField.active);
    EXPECT_TRUE(player().Rescanning());
    EXPECT_EQ(player().LookTarget(), player().RunTarget());
}

}  // namespace
}  // namespace sf

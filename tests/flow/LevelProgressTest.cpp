// The hub's level number and the bar of the way from the level's start to its end:
// measured along that line, never going back within a level, started again on the
// next one.
#include "flow/LevelProgress.h"

#include <gtest/gtest.h>

#include "FlowFixtures.h"
#include "platform/ui/Image.h"

namespace sf {
namespace {

TEST(LevelProgressAlong, MeasuresAlongTheWayAndStaysWithinIt) {
    struct Case {
        Vec3 position;
        float expected;
    };
    const Vec3 start{0, 0, 0}, end{0, 0, 10};
    const Case cases[] = {
        {{0, 0, 0}, 0.f},  {{0, 0, 5}, 0.5f}, {{3, 1, 5}, 0.5f},  // a step aside does not count
        {{0, 0, -4}, 0.f}, {{0, 0, 10}, 1.f}, {{0, 0, 14}, 1.f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(LevelProgress::Along(start, end, c.position), c.expected);
    EXPECT_FLOAT_EQ(LevelProgress::Along(start, start, {0, 0, 3}), 0.f) << "a level whose two points are one";
}

class LevelProgressTest : public test::GameScene {
protected:
    float Fill() const {
        return HubObject("GamePanel/LevelProgress/Bar/Fill").RequireComponent<ui::Image>().fillAmount();
    }
};

TEST_F(LevelProgressTest, ShowsTheLevelNumberAndHowFarThePlayerHasCome) {
    Open();
    EXPECT_EQ(TextAt("GamePanel/LevelProgress/Label"), "Level 1");
    const Vec3 start = Level()->startPoint->position();
    player->transform().SetPosition(start + Vec3(0, 0, 5));
    engine.Step();
    EXPECT_NEAR(Fill(), 0.5f, 0.1f);
    player->transform().SetPosition(start);
    engine.Step();
    EXPECT_NEAR(Fill(), 0.5f, 0.1f) << "the bar does not go back";

    gm->WinLevel();
    gm->PlayNext();
    StepSeconds(1.5f);  // the next level follows within a second
    EXPECT_EQ(TextAt("GamePanel/LevelProgress/Label"), "Level 2");
    player->transform().SetPosition(Level()->startPoint->position());
    engine.Step();
    EXPECT_LT(Fill(), 0.1f) << "a new level starts the bar again";
}

}  // namespace
}  // namespace sf

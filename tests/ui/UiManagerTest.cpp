// The interface hub: the boss bar and its stored counter, and the result screens'
// opening and closing.
#include "ui/UiManager.h"

#include <functional>
#include <tuple>

#include "HubFixture.h"

namespace sf {
namespace {

// Tests that need a stored counter or another cycle length set store and cfg before Open, because
// the fill and the lit points are checked straight after it.
class UiManagerTest : public test::HubTest {
protected:
    // One level transition as the game controller runs it.
    void Transition() {
        // The point for the current counter is lit before the counter moves on: from 0 the first
        // point lights and 1 is stored. Swapped, the first transition would light the second
        // point.
        ui->EnableNextBossBar();
        ui->CheckBossCounter();
    }
    float Fill() const { return ui->_bossBar->fillAmount(); }
};

TEST_F(UiManagerTest, FreshInstallStoresZeroAndShowsAnEmptyBar) {
    Open();
    EXPECT_TRUE(store->HasKey("BossCounter"));
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(store->GetInt("BossCounter", -1), 0);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_EQ(Points(), ".....");
}

// The bar reads the level index, not the stored counter: an older release's counter
// (it ran in a cycle of four) is written over with the index's figure.
TEST_F(UiManagerTest, TheLevelIndexFillsTheBarAndLightsItsPoints) {
    store->SetInt("CurrentLevel", 3);
    store->SetInt("BossCounter", 1);
    Open();
    EXPECT_FLOAT_EQ(Fill(), 0.6f);
    EXPECT_EQ(Points(), "LLL..");
    EXPECT_EQ(store->GetInt("BossCounter", -1), 3);
}

// Levels 0 to 3 lead to the boss at 4; the level after a boss starts a new cycle.
TEST_F(UiManagerTest, TransitionsShowTheLevelsWonSinceTheLastBoss) {
    Open();
    const std::pair<int, const char*> steps[] = {{1, "L...."}, {2, "LL..."}, {4, "LLLL."}, {5, "....."},
                                                 {5, "....."}, {9, "LLLL."}, {0, "....."}};
    for (auto [index, points] : steps) {
        store->SetInt("CurrentLevel", index);
        Transition();
        EXPECT_EQ(Points(), points) << index;
        EXPECT_EQ(store->GetInt("BossCounter", -1), index % 5);
        EXPECT_FLOAT_EQ(Fill(), static_cast<float>(index % 5) / 5.f);
    }
}

TEST_F(UiManagerTest, BossPointsFollowTheCycle) {
    const std::tuple<int, int, int> cases[] = {{0, 5, 0},  {4, 5, 4},  {5, 5, 0}, {19, 5, 4},
                                               {7, 10, 7}, {-3, 5, 0}, {3, 0, 0}};
    for (auto [index, count, points] : cases)
        EXPECT_EQ(UiManager::BossPoints(index, count), points) << index << "/" << count;
}

TEST_F(UiManagerTest, MorePointsThanTheBarHoldsLightThemAll) {
    cfg.bossLevelCount = 10;
    store->SetInt("CurrentLevel", 5);
    Open(3);
    EXPECT_EQ(Points(), "LLL");
}

TEST_F(UiManagerTest, ClosingAClosedScreenPlaysNothing) {
    Open();
    GameObject& lose = HubObject("LoseScreen");
    ui->OpenLoseScreen(false);
    EXPECT_FALSE(lose.activeSelf());
    EXPECT_FALSE(lose.RequireComponent<Animation>().IsPlaying());
}

TEST_F(UiManagerTest, ScreensOpenOnceAndHideASecondAfterTheirClose) {
    Open();
    // A lambda cannot capture a member by its plain name, hence the local copy.
    UiManager* hubUi = ui;
    const std::pair<const char*, std::function<void(bool)>> screens[] = {
        {"LoseScreen", [hubUi](bool open) { hubUi->OpenLoseScreen(open); }},
        {"DiedScreen", [hubUi](bool open) { hubUi->OpenDiedScreen(open); }},
    };
    for (const auto& [path, open] : screens) {
        SCOPED_TRACE(path);
        GameObject& screen = HubObject(path);
        open(true);
        open(true);
        EXPECT_TRUE(screen.activeSelf());
        engine.Step();
        open(false);
        EXPECT_TRUE(screen.RequireComponent<Animation>().IsPlaying("ScreenClose"));
        // The two steps bracket the one-second delay: still active at 0.95 s, hidden by 1.05 s.
        StepSeconds(0.95f);
        EXPECT_TRUE(screen.activeSelf());
        StepSeconds(0.1f);
        EXPECT_FALSE(screen.activeSelf());
    }
}

TEST_F(UiManagerTest, WinScreenReplacesTheGamePanelAndClosesAtOnce) {
    Open();
    const LevelStatistic statistic(cfg._winCoefficients);
    ui->ShowGamePanel();
    ui->OpenWinScreen(statistic, 0);
    EXPECT_FALSE(HubObject("GamePanel").activeSelf());
    EXPECT_TRUE(HubObject("WinScreen").activeSelf());
    // No time is stepped before the check, so the screen must hide within this call.
    ui->CloseWinScreen();
    EXPECT_FALSE(HubObject("WinScreen").activeSelf());
}

}  // namespace
}  // namespace sf

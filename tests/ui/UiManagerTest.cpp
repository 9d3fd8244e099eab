// The interface hub: the boss bar and its stored counter, and the result screens'
// opening and closing.
#include "ui/UiManager.h"

#include <functional>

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

TEST_F(UiManagerTest, StoredCounterFillsTheBarAndLightsItsPoints) {
    store->SetInt("BossCounter", 3);
    Open();
    // A counter of 3 in a cycle of 5 fills 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(Fill(), 0.6f);
    EXPECT_EQ(Points(), "LLL..");
}

// With a cycle of 5 the stored counter runs 1, 2, 3, 0 and the points light in turn;
// the fill stays as the scene opened with it.
TEST_F(UiManagerTest, TransitionsRunTheBossCycle) {
    Open();
    // Stored counter and points after each transition. The fourth starts at 3, lights the fourth
    // point and wraps to 0 instead of storing 4, so the fifth point stays dark; the next two light
    // points that are already lit.
    const std::pair<int, const char*> steps[] = {{1, "L...."}, {2, "LL..."}, {3, "LLL.."},
                                                 {0, "LLLL."}, {1, "LLLL."}, {2, "LLLL."}};
    for (auto [stored, points] : steps) {
        Transition();
        EXPECT_EQ(store->GetInt("BossCounter", -1), stored);
        EXPECT_EQ(ui->BossLevelDelay(), stored);
        EXPECT_EQ(Points(), points) << stored;
    }
    EXPECT_FLOAT_EQ(Fill(), 0);
}

TEST_F(UiManagerTest, ACounterPastThePointsLightsTheLastOne) {
    cfg.bossLevelCount = 10;
    store->SetInt("BossCounter", 5);
    Open(3);
    EXPECT_EQ(Points(), "LLL");
    // Darkened by hand, so the next check passes only if EnableNextBossBar itself lights the last
    // point for counter 5.
    ui->_barPoints[2]->sprite = ui->_barPointsColorDisable;
    ui->EnableNextBossBar();
    EXPECT_EQ(Points(), "LLL");
}

// A counter stored under a longer cycle than the configuration has now.
TEST_F(UiManagerTest, ACounterBeyondTheCycleStartsItAgain) {
    store->SetInt("BossCounter", 7);
    Open();
    // One transition from 7 must store 0, not 8.
    Transition();
    EXPECT_EQ(store->GetInt("BossCounter", -1), 0);
    EXPECT_EQ(ui->BossLevelDelay(), 0);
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

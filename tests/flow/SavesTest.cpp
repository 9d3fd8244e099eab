// What the game stores around its events: each event's writes reach the save together
// or not at all, counters stop at the integer's end, and stored values that make no
// sense are read as the nearest ones that do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "FlowFixtures.h"
#include "core/PlayerPrefsHelper.h"
#include "core/SaveKeys.h"
#include "flow/LevelStatistic.h"
#include "platform/SceneManager.h"
#include "platform/TempFolder.h"

namespace sf {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// The value of `key` among `entries`; -1 when absent.
int ValueIn(const Entries& entries, const std::string& key) {
    for (auto& [k, v] : entries)
        if (k == key) return v;
    return -1;
}

class SavesTest : public test::GameScene {
protected:
    // The game's store becomes a file, so a killed child's writes can be read back.
    void UseFile() {
        store = PrefsStore::Open(path);
        ASSERT_FALSE(store->InMemory());
        SetPrefs(store.get());
    }
    Entries Reopened() const { return PrefsStore::Open(path)->All(); }
    void SetLevelCounters() {
        LevelStatistic& s = *Level()->LevelStatistic();
        s.Kills = 5;
        s.HeadShots = 2;
        s.ObjectsDestroyed = 3;
    }

    test::TempFolder folder;
    std::string path = (folder / "prefs.sqlite").string();
};

// The boss's finale as the animation events drive it, then the portal. This scene's
// character has no finale effects: the finale begins (its flag is set first) and the
// missing effect only ends that handler.
void BeatTheBoss(GameManager& gm) {
    try {
        gm.Player()->BossDestroyed();
    } catch (const MissingReferenceError&) {}
    try {
        gm.Player()->HideWeapon();
    } catch (const MissingReferenceError&) {}
}

void BeatTheBossAndLeave(GameManager& gm) {
    BeatTheBoss(gm);
    Engine::Get().AddSystem<SceneManager>();  // the portal asks for the weapon menu
    gm.GoToMenu();
}

struct EventCase {
    const char* name;
    const char* stopAt;  // the write inside the event at which the process dies
    std::function<void(GameManager&)> event;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class KilledInsideAnEvent : public SavesTest, public ::testing::WithParamInterface<EventCase> {};

// The child plays the event and is killed by SIGKILL right after the chosen write;
// the save it leaves must be the save from before the event, entry for entry. Stored
// one write at a time, a win killed after the purse paid the level again next run.
TEST_P(KilledInsideAnEvent, LeavesTheSaveAsBeforeIt) {
    const EventCase& c = GetParam();
    UseFile();
    store->SetInt("TotalGameMoney", 8);
    Open();
    SetLevelCounters();
    const Entries before = store->All();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store->SetWriteObserver([&](const std::string& key) {
            if (key == c.stopAt) raise(SIGKILL);
        });
        c.event(*gm);
        _exit(3);  // the event never made the write it should stop at
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "exit status " << status;
    EXPECT_EQ(Reopened(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Events, KilledInsideAnEvent,
    ::testing::Values(EventCase{"WinAtItsFirstWrite", "Player_Health", [](GameManager& gm) { gm.WinLevel(); }},
                      EventCase{"WinAfterThePurse", "TotalGameMoney", [](GameManager& gm) { gm.WinLevel(); }},
                      EventCase{"WinAtTheLevelIndex", "CurrentLevel", [](GameManager& gm) { gm.WinLevel(); }},
                      EventCase{"Death", "Player_Score", [](GameManager& gm) { gm.HitIn(), gm.HitIn(), gm.HitIn(); }},
                      EventCase{"HostageHit", "Player_Weapon", [](GameManager& gm) { gm.LoseOnLevel(); }},
                      EventCase{"BossAtTheUnlock", "Player_Weapon_unlocked", BeatTheBossAndLeave},
                      EventCase{"BossAtTheLevelIndex", "CurrentLevel", BeatTheBossAndLeave}),
    [](const auto& tested) { return std::string(tested.param.name); });

// A beaten boss is one event: nothing of it is stored until the portal, and then the
// unlock, the weapon in hand and the level index together. Stored at the finale, a kill
// before the portal kept the unlock and the boss, played again, unlocked a second one.
TEST_F(SavesTest, ABeatenBossIsStoredWholeAtThePortal) {
    UseFile();
    engine.AddSystem<SceneManager>();  // the portal asks for the weapon menu
    Open();
    const Entries before = Reopened();
    BeatTheBoss(*gm);
    EXPECT_EQ(gm->UnlockedWeaponNum, 1);
    EXPECT_EQ(Reopened(), before) << "a kill now must leave the save as before the boss";
    gm->GoToMenu();
    const Entries after = Reopened();
    EXPECT_EQ(ValueIn(after, "Player_Weapon_unlocked"), 1);
    EXPECT_EQ(ValueIn(after, "Player_Weapon"), 1);
    EXPECT_EQ(ValueIn(after, "CurrentLevel"), 1);
}

TEST_F(SavesTest, AWinIsStoredWholeWhenItEnds) {
    UseFile();
    store->SetInt("TotalGameMoney", 8);
    Open();
    SetLevelCounters();
    gm->WinLevel();
    const Entries after = Reopened();
    EXPECT_EQ(ValueIn(after, "TotalGameMoney"), 8 + 36);
    EXPECT_EQ(ValueIn(after, "CurrentLevel"), 1);
    EXPECT_EQ(ValueIn(after, "Level"), 1);
    EXPECT_EQ(ValueIn(after, "Player_Health"), 3);
}

TEST_F(SavesTest, ThePurseStopsAtTheIntegersEnd) {
    store->SetInt("TotalGameMoney", INT_MAX - 10);
    Open();
    SetLevelCounters();
    gm->WinLevel();
    EXPECT_EQ(store->GetInt("TotalGameMoney"), INT_MAX);
    StepSeconds(1.5f);  // the count-up's end
    EXPECT_EQ(TextAt("WinScreen/TotalGameMoney/Value"), std::to_string(INT_MAX));
}

TEST(LevelMoney, StopsAtTheIntegersEnd) {
    WinCoefficients coefficients;
    coefficients._killsCoefficient = INT_MAX / 2;
    LevelStatistic statistic(coefficients);
    statistic.Kills = 3;
    statistic.HeadShots = 1;
    EXPECT_EQ(statistic.CalculateLevelMoney(), INT_MAX);
}

// A boss counter at the integer's end lights the next point and starts the cycle
// again instead of wrapping round to a negative count.
// A counter stored by an older release is not believed: the bar reads the level index.
TEST_F(SavesTest, AStaleBossCounterGivesWayToTheLevelIndex) {
    store->SetInt("BossCounter", INT_MAX);
    Open();
    EXPECT_EQ(ui->BossLevelDelay(), 0);
    EXPECT_EQ(store->GetInt("BossCounter", -1), 0);
    gm->LoseOnLevel();
    StepSeconds(10.5f);
    EXPECT_EQ(store->GetInt("BossCounter", -1), 0);
    EXPECT_EQ(ui->BossLevelDelay(), 0);
}

struct RangeCase {
    const char* name;
    const char* key;
    int stored;
    int (*read)(GameManager&, UiManager&, Marketing&);
    int expected;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class StoredOutOfRange : public SavesTest, public ::testing::WithParamInterface<RangeCase> {};

// Each value outside what its key can mean reads as the nearest one that can, is
// written back so (the store never keeps an impossible value), and is logged once
// however often it is read.
TEST_P(StoredOutOfRange, ReadsAsTheNearestSensibleValueStoresItAndSaysSoOnce) {
    const RangeCase& c = GetParam();
    store->SetInt(c.key, c.stored);
    Open();
    EXPECT_EQ(c.read(*gm, *ui, *marketing), c.expected);
    c.read(*gm, *ui, *marketing);
    EXPECT_EQ(Log::Count(std::string("prefs: \"") + c.key + "\" held " + std::to_string(c.stored)), 1);
    const SaveKey* row = SaveKeys::FindText(c.key);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(store->GetInt(c.key), std::clamp(c.stored, row->min, row->max));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StoredOutOfRange,
    ::testing::Values(RangeCase{"NegativePurse", "TotalGameMoney", -50,
                                [](GameManager& g, UiManager&, Marketing&) { return g.TotalGameMoney(); }, 0},
                      RangeCase{"UnlockedBeyondTheLastWeapon", "Player_Weapon_unlocked", INT_MAX,
                                [](GameManager& g, UiManager&, Marketing&) { return g.UnlockedWeaponNum; }, 3},
                      RangeCase{"NegativeAnalyticsLevel", "Level", -3,
                                [](GameManager&, UiManager&, Marketing& m) { return m.CurLevelNum(); }, 1},
                      RangeCase{"NegativeAmmunition", "Player_Ammo", -7,
                                [](GameManager&, UiManager&, Marketing&) {
                                    return PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Ammo, 12);
                                },
                                0},
                      RangeCase{"HealthAboveFull", "Player_Health", 40,
                                [](GameManager&, UiManager&, Marketing&) {
                                    return PlayerPrefsHelper::ReadInt(GamePrefsKeys::Player_Health);
                                },
                                3}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(SavesTest, TheAnalyticsLevelStopsAtTheIntegersEnd) {
    store->SetInt("Level", INT_MAX);
    Open();
    EXPECT_EQ(marketing->CurLevelNum(), INT_MAX);
}

// Winning from a negative purse pays the level's money onto 0, not onto the debt.
TEST_F(SavesTest, AWinOnANegativePursePaysOntoZero) {
    store->SetInt("TotalGameMoney", -50);
    Open();
    SetLevelCounters();
    gm->WinLevel();
    EXPECT_EQ(store->GetInt("TotalGameMoney"), 36);
}

}  // namespace
}  // namespace sf

// The level cycle in a running game scene: opening, hits, the three level ends, the
// reward, and the buttons that cut the pause short.
#include "flow/GameManager.h"

#include <functional>

#include "FlowFixtures.h"
#include "core/PlayerPrefsHelper.h"
#include "flow/BoxReward.h"
#include "platform/SceneManager.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

using test::Frames;
using test::MakeLevel;

class GameManagerTest : public test::GameScene {
protected:
    bool Active(const char* path) const { return HubObject(path).activeSelf(); }
    std::string Hearts() const {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += Active(("GamePanel/HpPanel/Heart" + std::to_string(i) + "/Full").c_str()) ? 'F' : 'E';
        return out;
    }
    std::vector<std::string> Reports() const {
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : Analytics::Instance().Events()) out.push_back(e.event + " " + e.level);
        return out;
    }
};

TEST_F(GameManagerTest, OpeningBuildsTheStoredLevelAndSendsThePlayerOff) {
    store->SetInt("CurrentLevel", 1);
    store->SetInt("Player_Score", 7);
    store->SetInt("Player_Health", 1);
    Open();
    EXPECT_EQ(Level()->gameObject().name, "Level1");
    EXPECT_EQ(player->transform().position(), Level()->StartPoint()->position());
    EXPECT_EQ(gm->healthNum, 3);
    EXPECT_EQ(Hearts(), "FFF");
    EXPECT_EQ(TextAt("GamePanel/ScoreText"), "7");
    EXPECT_TRUE(Active("GamePanel"));
    EXPECT_EQ(Time().timeScale, 1);
    EXPECT_EQ(Time().targetFrameRate, 60);
    EXPECT_EQ(Reports(), std::vector<std::string>{"ProgressionStart 1"});
}

TEST_F(GameManagerTest, SceneComponentsShareOneControllerAndOneConfiguration) {
    Open();
    EXPECT_EQ(ui->gameController(), &gm->Face());
    EXPECT_EQ(container.Resolve<GameController>(), ui->gameController());
    EXPECT_EQ(container.Resolve<GameManager>(), gm);
    EXPECT_EQ(gm->Player(), player);
    EXPECT_EQ(container.Resolve<GameCfg>(), &config->gameSetting);
    EXPECT_EQ(HubObject("WinScreen").RequireComponent<WinScreen>().Coefficients(),
              &config->gameSetting._winCoefficients);
}

// The weapon in hand is one the player has unlocked, whether it is read at the opening
// or written afterwards: a stored 3 with nothing unlocked plays the pistol, and 1000
// is clamped to the unlocked count, not to the last weapon.
TEST_F(GameManagerTest, TheWeaponInHandIsNeverAboveTheUnlockedCount) {
    struct Case {
        int unlocked, stored, weapon;
    };
    const Case cases[] = {{0, 3, 0}, {2, 1000, 2}, {3, 5, 3}, {1, -2, 0}, {2, 2, 2}, {3, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " unlocked, " + std::to_string(c.stored) + " stored");
        Engine opening;  // a fresh scene for each opening
        GameObject* object = opening.scene().CreateObject("GameController");
        object->SetActive(false);
        GameManager* fresh = object->AddComponent<GameManager>();
        fresh->UnlockedWeaponNum = c.unlocked;
        fresh->WeaponNum = c.stored;
        fresh->SetResources();
        EXPECT_EQ(fresh->WeaponNum, c.weapon) << "written";
        EXPECT_EQ(store->GetInt("Player_Weapon", -100), c.weapon);
    }
    store->SetInt("Player_Weapon", 3);
    store->SetInt("Player_Weapon_unlocked", 0);
    Open();
    EXPECT_EQ(gm->WeaponNum, 0) << "read";
    EXPECT_EQ(gm->UnlockedWeaponNum, 0);
    EXPECT_EQ(store->GetInt("Player_Weapon", -100), 0);
    EXPECT_TRUE(store->HasKey("Player_Health"));
    EXPECT_TRUE(store->HasKey("Player_Score"));
}

TEST_F(GameManagerTest, HitsTakeHealthAndTheLastOneKills) {
    Open();
    EXPECT_FALSE(gm->HitIn());
    EXPECT_EQ(Hearts(), "FFE");
    EXPECT_FALSE(gm->HitIn());
    EXPECT_EQ(Hearts(), "FEE");
    player->speed = 3;
    EXPECT_TRUE(gm->HitIn());
    EXPECT_EQ(Hearts(), "EEE");
    EXPECT_EQ(player->speed, 0);
    EXPECT_TRUE(HubObject("HitScreen").RequireComponent<Animation>().IsPlaying("HitFlash"));
}

struct EndCase {
    const char* name;
    std::function<void(GameManager&)> end;
    const char* screen;  // the screen that opens
    float opensAfter;    // seconds after the end
    const char* report;
    int storedLevel;  // "CurrentLevel" afterwards, from 1
    bool resourcesKept;
    bool closesWithClip;  // still showing its closing clip when the transition begins
};

// Each end opens its screen, reports it, and 10 seconds later the next attempt starts
// with full health and the screen gone.
TEST_F(GameManagerTest, EachLevelEndHasItsScreenAndTheNextLevelFollowsTenSecondsLater) {
    const EndCase cases[] = {
        {"won", [](GameManager& g) { g.WinLevel(); }, "WinScreen", 0, "ProgressionComplete 1", 2, true, false},
        {"lost", [](GameManager& g) { g.LoseOnLevel(); }, "LoseScreen", 0.2f, "ProgressionFailed 1", 1, false, true},
        {"died",
         [](GameManager& g) {
             for (int hit = 0; hit < 3; ++hit) g.HitIn();
         },
         "DiedScreen", 0.2f, "ProgressionFailed 1", 1, false, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().Clear(false);
        store = PrefsStore::OpenInMemory();
        SetUp();
        store->SetInt("CurrentLevel", 1);
        Open();
        LevelController* played = Level();
        Time().timeScale = 0.15f;  // in slow motion when the level ends
        player->speed = 3;
        c.end(*gm);
        EXPECT_EQ(Time().timeScale, 1);
        EXPECT_EQ(player->speed, 0);
        EXPECT_EQ(Active(c.screen), c.opensAfter == 0);
        StepSeconds(c.opensAfter + 0.05f);
        EXPECT_TRUE(Active(c.screen));
        EXPECT_EQ(Reports().back(), c.report);
        EXPECT_EQ(store->GetInt("CurrentLevel", -1), c.storedLevel);
        EXPECT_EQ(store->HasKey("Player_Weapon"), c.resourcesKept);
        EXPECT_EQ(store->HasKey("Player_Health"), c.resourcesKept);
        StepSeconds(9.8f - c.opensAfter);
        EXPECT_EQ(Level(), played) << "built before the 10 seconds were over";
        EXPECT_EQ(Active(c.screen), c.closesWithClip);
        if (c.closesWithClip) {
            EXPECT_TRUE(HubObject(c.screen).RequireComponent<Animation>().IsPlaying("ScreenClose"));
        }
        StepSeconds(0.25f);
        EXPECT_NE(Level(), played);
        EXPECT_EQ(Level()->gameObject().name, "Level" + std::to_string(c.storedLevel));
        EXPECT_EQ(gm->healthNum, 3);
        EXPECT_TRUE(Active("GamePanel"));
        StepSeconds(1);  // a closing screen is hidden a second after its close
        EXPECT_FALSE(Active(c.screen));
        EXPECT_EQ(store->GetInt("BossCounter", -1), c.storedLevel) << "levels won since the last boss";
    }
}

// 5 kills, 2 head shots, 3 props and 1 hostage pay 56, the purse grows by that before
// the screen opens, and the screen shows every number.
TEST_F(GameManagerTest, WinningPaysTheLevelsMoneyAndTheScreenShowsIt) {
    store->SetInt("TotalGameMoney", 100);
    Open({MakeLevel("Level0", {"NeutralPerson"}), MakeLevel("Level1")});
    LevelStatistic& statistic = *Level()->LevelStatistic();
    statistic.Kills = 5;
    statistic.HeadShots = 2;
    statistic.ObjectsDestroyed = 3;
    gm->WinLevel();
    EXPECT_EQ(store->GetInt("TotalGameMoney", -1), 156);
    EXPECT_EQ(gm->TotalGameMoney(), 156);
    EXPECT_FALSE(Active("GamePanel"));
    ASSERT_TRUE(Active("WinScreen"));
    StepSeconds(1.5f);  // the count-up's end
    const std::pair<const char*, const char*> texts[] = {
        {"Kills/Count", "5"},
        {"Kills/Coefficient", "x2"},
        {"Kills/Money/Result", "10"},
        {"HeadShots/Count", "2"},
        {"HeadShots/Coefficient", "x10"},
        {"HeadShots/Money/Result", "20"},
        {"ObjectsDestroyed/Count", "3"},
        {"ObjectsDestroyed/Coefficient", "x2"},
        {"ObjectsDestroyed/Money/Result", "6"},
        {"HostageSaved/Count", "1"},
        {"HostageSaved/Coefficient", "x20"},
        {"HostageSaved/Money/Result", "20"},
        {"TotalLevelMoney/Value", "56"},
        {"TotalGameMoney/Value", "156"},
    };
    for (auto [path, text] : texts) EXPECT_EQ(TextAt((std::string("WinScreen/") + path).c_str()), text) << path;
}

TEST_F(GameManagerTest, RewardGivesAPointOfHealthBetweenTwoAndThree) {
    Open();
    const std::pair<int, int> cases[] = {{3, 3}, {2, 3}, {1, 2}, {0, 2}};
    for (auto [before, after] : cases) {
        gm->healthNum = before;
        gm->SetReward();
        EXPECT_EQ(gm->healthNum, after) << before;
        EXPECT_EQ(store->GetInt("Player_Health", -1), after) << before;
    }
}

TEST_F(GameManagerTest, HitTwiceThenWinKeepsTwoAndTheNextLevelStartsFull) {
    Open();
    gm->HitIn();
    gm->HitIn();
    gm->WinLevel();
    EXPECT_EQ(gm->healthNum, 2);
    EXPECT_EQ(store->GetInt("Player_Health", -1), 2);
    StepSeconds(10.1f);
    EXPECT_EQ(gm->healthNum, 3);
    EXPECT_EQ(Hearts(), "FFF");
}

TEST_F(GameManagerTest, PlayNextClosesTheScreenAtOnceAndBuildsASecondLater) {
    Open();
    gm->WinLevel();
    LevelController* won = Level();
    StepSeconds(2);
    HubObject("WinScreen/Next").RequireComponent<ui::Button>().Click();
    engine.Step();
    EXPECT_FALSE(Active("WinScreen"));
    StepSeconds(0.95f);
    EXPECT_EQ(Level(), won);
    StepSeconds(0.1f);
    EXPECT_EQ(Level()->gameObject().name, "Level1");
    LevelController* next = Level();
    StepSeconds(10);  // the 10-second transition was stopped
    EXPECT_EQ(Level(), next);
    EXPECT_EQ(store->GetInt("BossCounter", -1), 1);
}

// A second press while the screen closes would count the transition twice.
TEST_F(GameManagerTest, ReplayPressedAgainOnAClosingScreenChangesNothing) {
    Open();
    gm->LoseOnLevel();
    StepSeconds(1);
    HubObject("LoseScreen/Replay").RequireComponent<ui::Button>().Click();
    engine.Step(2);
    EXPECT_TRUE(Active("LoseScreen")) << "still closing";
    HubObject("LoseScreen/Replay").RequireComponent<ui::Button>().Click();
    StepSeconds(1.5f);
    EXPECT_EQ(Level()->gameObject().name, "Level0");
    EXPECT_EQ(store->GetInt("BossCounter", -1), 0) << "a loss wins no point";
    EXPECT_EQ(ui->BossLevelDelay(), 0);
    EXPECT_FALSE(Active("LoseScreen"));
}

// The boss is beaten when the portal is reached: the next opening of the game scene
// goes on from the level after it, and a second entry asks for nothing more.
TEST_F(GameManagerTest, ThePortalLeavesForTheWeaponMenu) {
    store->SetInt("CurrentLevel", 1);
    Open();
    auto& scenes = engine.AddSystem<SceneManager>();
    AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/flow");
    gm->GoToMenu();
    gm->GoToMenu();
    EXPECT_EQ(scenes.SceneRequests(), 1);
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), 2);
    engine.Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "WeaponSelector");
    EXPECT_EQ(FindObjectOfType<GameManager>(true), nullptr);
}

struct LateEndCase {
    const char* name;
    std::function<void(GameManager&)> end;
    const char* screen;
    bool resourcesKept;
};

// Once a level has ended, a hostage hit or an enemy bullet a second later changes
// nothing until the next level is built: one screen, the reward's resources kept, one
// transition (the boss bar counts once), and that next level takes hits again.
TEST_F(GameManagerTest, AnEndedLevelIgnoresFurtherEndsAndHits) {
    const LateEndCase cases[] = {
        {"won", [](GameManager& g) { g.WinLevel(); }, "WinScreen", true},
        {"lost", [](GameManager& g) { g.LoseOnLevel(); }, "LoseScreen", false},
        {"died",
         [](GameManager& g) {
             for (int hit = 0; hit < 3; ++hit) g.HitIn();
         },
         "DiedScreen", false},
    };
    for (const LateEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().Clear(false);
        store = PrefsStore::OpenInMemory();
        SetUp();
        Open();
        c.end(*gm);
        const int health = gm->healthNum;
        const int level = store->GetInt("CurrentLevel", -1);
        StepSeconds(1);
        gm->LoseOnLevel();
        gm->WinLevel();
        EXPECT_FALSE(gm->HitIn());
        StepSeconds(0.5f);
        EXPECT_EQ(gm->healthNum, health);
        EXPECT_EQ(store->GetInt("CurrentLevel", -1), level);
        EXPECT_EQ(store->HasKey("Player_Health"), c.resourcesKept);
        for (const char* screen : {"WinScreen", "LoseScreen", "DiedScreen"})
            EXPECT_EQ(Active(screen), std::string(screen) == c.screen) << screen;
        StepSeconds(10);
        EXPECT_EQ(store->GetInt("BossCounter", -1), level);
        EXPECT_EQ(ui->BossLevelDelay(), level);
        EXPECT_FALSE(gm->HitIn()) << "the next level takes hits again";
        EXPECT_EQ(gm->healthNum, 2);
    }
}

// A reward box in a level finds the controller by its tag; content calls it by name.
TEST_F(GameManagerTest, RewardBoxGrantsTheControllersReward) {
    Open();
    GameObject* box = engine.scene().CreateObject("RewardBox");
    auto* reward = box->AddComponent<BoxReward>();
    engine.Step();
    gm->healthNum = 1;
    reward->GiveReward();
    EXPECT_EQ(gm->healthNum, 2);
    EXPECT_TRUE(reward->InvokeOperation("GiveReward"));
    EXPECT_EQ(gm->healthNum, 3);
    EXPECT_EQ(store->GetInt("Player_Health", -1), 3);
}

}  // namespace
}  // namespace sf

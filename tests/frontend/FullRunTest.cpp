// One player's way through the game from a fresh save, headless with taps on the real
// screens: consent, the start screen, level 1 played by the bot with a pause in the
// middle, the win, then (with a weapon unlocked, as a beaten boss leaves it) the
// weapon menu the portal leads to, a weapon chosen and the game scene again with that
// weapon in hand.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/Headless.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelStatistic.h"
#include "flow/LevelsManager.h"
#include "frontend/SceneFlow.h"
#include "platform/PrefsStore.h"
#include "player/Player.h"
#include "player/WeaponHolder.h"
#include "weapons/RifleWeapon.h"

namespace sf {
namespace {

class FullRun : public test::SceneFlow {
protected:
    GameManager* Manager() const { return game->engine->scene().FindObjectOfType<GameManager>(); }
    bool Shown(const std::string& path) const { return Object(path).activeInHierarchy(); }
};

TEST_F(FullRun, FromConsentThroughLevelOneAndTheWeaponMenuBackIntoTheGame) {
    const std::string first = app::FirstSceneName();
    ASSERT_EQ(first, "Consent") << "the game opens at the consent screen";
    Open(first);

    TapWidget("Canvas/Accept");
    engine().Step();
    ASSERT_EQ(Active(), "StartScreen");
    EXPECT_EQ(prefs().GetInt("GDPR_Accepted", 0), 1);

    TapWidget("Canvas/Start");
    ASSERT_TRUE(StepUntil([&] { return Active() == "GameScene"; }, 600)) << "the start button loads the game";
    GameManager* gm = Manager();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->LevelsManager()->CurrentLevel(), 0);

    engine().AddSystem<app::AutoplayBot>();
    auto kills = [&] { return gm->LevelsManager()->BuiltLevel()->LevelStatistic()->Kills; };
    ASSERT_TRUE(StepUntil([&] { return kills() >= 1; }, 60 * 60)) << "the bot kills an enemy in level 1";

    // A pause in the middle of the level: nothing moves until resume.
    const float scale = Time().timeScale;
    TapWidget("Hub/GamePanel/PauseButton");
    ASSERT_TRUE(Shown("Hub/PauseScreen"));
    const Vec3 at = gm->Player()->transform().position();
    const int killed = kills();
    engine().Step(120);
    EXPECT_EQ(gm->Player()->transform().position(), at);
    EXPECT_EQ(kills(), killed);
    TapWidget("Hub/PauseScreen/Column/Resume");
    EXPECT_FALSE(Shown("Hub/PauseScreen"));
    EXPECT_FLOAT_EQ(Time().timeScale, scale);

    ASSERT_TRUE(StepUntil([&] { return Shown("Hub/WinScreen"); }, 3 * 120 * 60)) << "the bot wins level 1";
    EXPECT_GT(prefs().GetInt("TotalGameMoney", 0), 0);

    // A beaten boss leaves the unlock count set and its portal stores it (GoToMenu), in a
    // level of its own: wait for the next level, since an ended level takes no more ends.
    LevelController* won = gm->LevelsManager()->BuiltLevel();
    ASSERT_TRUE(StepUntil([&] { return gm->LevelsManager()->BuiltLevel() != won; }, 20 * 60))
        << "the next level is built";
    gm->UnlockedWeaponNum = 3;  // as the last boss's finale leaves it; the portal stores it
    gm->GoToMenu();
    engine().Step();
    ASSERT_EQ(Active(), "WeaponSelector");
    TapWorld(Object("Sniper").transform().position());
    EXPECT_EQ(prefs().GetInt("Player_Weapon", -1), 3);
    ASSERT_TRUE(StepUntil([&] { return Active() == "SampleScene"; }, 120));

    engine().Step();
    Player* player = Manager()->Player();
    ASSERT_NE(player, nullptr);
    WeaponHolder* holder = player->GetComponentInChildren<WeaponHolder>();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->ArmedWeapon(), 3);
    EXPECT_NE(dynamic_cast<RifleWeapon*>(holder->Weapon()), nullptr) << "the sniper rifle is in hand";
}

}  // namespace
}  // namespace sf

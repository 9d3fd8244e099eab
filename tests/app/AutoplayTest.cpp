// The whole game, played by the bot: every level of the list can be won by a player
// who taps the enemies, and nothing in a run logs a handler error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

#include "app/Autoplay.h"
#include "app/GameEngine.h"
#include "flow/ConfigsInstaller.h"
#include "platform/PrefsStore.h"
#include "platform/SceneManager.h"

namespace sf {
namespace {

TEST(Autoplay, WinsEveryLevelWithoutHandlerErrors) {
    app::GameEngineOptions go;
    go.seed = 3;
    auto game = app::CreateGameEngine(go);
    ASSERT_TRUE(Scenes().LoadSceneNow("GameScene"));
    size_t levels = AssetDatabase::LoadOrThrow<ConfigsInstaller>("config/game_settings.json")->gameSetting.levelList.size();
    ASSERT_GT(levels, 0u);
    // Losing a level replays it, so twice the list gives each level a second chance.
    auto result = app::PlayAttempts(*game->engine, int(levels * 2));
    ASSERT_EQ(result.attempts.size(), levels * 2) << "every attempt ends within its time";
    std::map<int, int> wins;
    int bossWins = 0;
    for (auto& a : result.attempts) {
        if (a.outcome == "won") {
            ++wins[a.level];
            // A beaten boss pays nothing: it unlocks a weapon and leaves by the portal.
            if (a.boss) {
                ++bossWins;
                continue;
            }
            EXPECT_GT(a.kills, 0) << "level " << a.level;
            EXPECT_GT(a.money, 0) << "level " << a.level;
        }
    }
    for (size_t i = 0; i < levels; ++i) EXPECT_GE(wins[int(i)], 1) << "level " << i << " never won";
    EXPECT_GE(bossWins, 1) << "the list has a boss level";
    EXPECT_GE(Prefs().GetInt("Player_Weapon_unlocked", 0), 1) << "the save keeps the unlock";
    EXPECT_EQ(result.handlerErrors, 0);
}

TEST(Autoplay, ReportHasTheFieldsToolsRead) {
    app::AttemptRecord a;
    a.level = 2;
    a.outcome = "died";
    a.kills = 4;
    a.health = 0;
    auto doc = nlohmann::json::parse(app::AutoplayReportJson({a}, {0.5, 0.9, 2.0}, 0, 7));
    ASSERT_EQ(doc["attempts"].size(), 1u);
    const auto& r = doc["attempts"][0];
    for (const char* key : {"level", "outcome", "kills", "headShots", "propsDestroyed", "hostagesSaved", "money", "health",
                            "boss", "residentKb", "objects"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r["outcome"], "died");
    EXPECT_EQ(doc["frameMs"]["p99"], 0.9);
}

}  // namespace
}  // namespace sf

// The whole game, played by the bot: every level of the list can be won by a player
// who taps the enemies, and nothing in a run logs a handler error.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <set>

#include "app/Autoplay.h"
#include "app/GameEngine.h"
#include "flow/ConfigsInstaller.h"
#include "persons/HitTarget.h"
#include "platform/PrefsStore.h"
#include "platform/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf {
namespace {

TEST(Autoplay, WinsEveryLevelWithoutHandlerErrors) {
    app::GameEngineOptions go;
    go.seed = 3;
    auto game = app::CreateGameEngine(go);
    ASSERT_TRUE(Scenes().LoadSceneNow("GameScene"));
    size_t levels =
        AssetDatabase::LoadOrThrow<ConfigsInstaller>("config/game_settings.json")->gameSetting.levelList.size();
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
    for (const char* key : {"level", "outcome", "kills", "headShots", "propsDestroyed", "hostagesSaved", "money",
                            "health", "hitsTaken", "gameSeconds", "boss", "cameraBlockedFrames", "shotsFired",
                            "weaponsHeld", "contentEvents", "residentKb", "objects"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r["outcome"], "died");
    EXPECT_EQ(doc["frameMs"]["p99"], 0.9);
}

// With no aim error and no slow reactions, the human-like bot's first tap in the first
// level comes exactly its reaction time after the scan picks a target, and lands on
// the picked person.
TEST(Autoplay, HumanBotTapsItsReactionTimeAfterThePick) {
    for (int reactionMs : {300, 500}) {
        app::GameEngineOptions go;
        auto game = app::CreateGameEngine(go);
        ASSERT_TRUE(Scenes().LoadSceneNow("GameScene"));
        app::BotStyle style;
        style.human = true;
        style.reactionMs = float(reactionMs);
        style.aimErrorPx = 0;
        style.slowChance = 0;
        auto& bot = game->engine->AddSystem<app::AutoplayBot>(style);
        Player* player = FindObjectOfType<Player>();
        ASSERT_TRUE(player);
        int pickFrame = -1, tapFrame = -1;
        BasePerson* picked = nullptr;
        for (int f = 0; f < 3000 && tapFrame < 0; ++f) {
            game->engine->Step();
            GameObject* target = player->LookTarget();
            if (pickFrame < 0 && target && target->layer == 10) {
                pickFrame = f;
                if (HitTarget* box = target->GetComponent<HitTarget>()) picked = box->controlScr.get();
            }
            if (bot.tapsQueued() > 0) tapFrame = f;
        }
        ASSERT_GE(pickFrame, 0) << "the scan picks a target in the first level";
        ASSERT_TRUE(picked);
        EXPECT_EQ(tapFrame - pickFrame, reactionMs * 60 / 1000) << reactionMs << " ms";
        // The tap is pressed in the next frame: the ray under it meets the person.
        game->engine->Step();
        RaycastHit hit;
        const CameraRay ray = Camera::main()->ScreenPointToRay(GetInput().mousePosition());
        ASSERT_TRUE(Physics().Raycast(ray.origin, ray.direction, hit, 100, ~((1 << 15) | (1 << 16))));
        HitTarget* struck = hit.collider->gameObject().GetComponent<HitTarget>();
        EXPECT_TRUE(struck && struck->controlScr.get() == picked) << hit.collider->gameObject().name;
    }
}

// The aim error spreads taps normally around the aimed point: centred, with the spread
// asked for, the same for the same seed; the perfect bot's taps are exact.
TEST(Autoplay, AimErrorSpreadsTapsAroundTheTarget) {
    const Vec2 target(270, 480);
    app::AutoplayBot perfect;
    EXPECT_EQ(perfect.TapPoint(target), target);
    app::BotStyle style;
    style.human = true;
    style.aimErrorPx = 20;
    style.seed = 5;
    app::AutoplayBot human(style), same(style);
    style.seed = 6;
    app::AutoplayBot other(style);
    const int n = 4000;
    Vec2 sum(0);
    double squares = 0;
    int far = 0, differ = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 p = human.TapPoint(target);
        EXPECT_EQ(same.TapPoint(target), p);
        differ += other.TapPoint(target) != p;
        const Vec2 d = p - target;
        sum += d;
        squares += double(d.x) * d.x + double(d.y) * d.y;
        far += std::hypot(d.x, d.y) > 3 * 20;  // beyond three sigma: about 1 in 90
    }
    EXPECT_LT(std::abs(sum.x / n), 1.5f);
    EXPECT_LT(std::abs(sum.y / n), 1.5f);
    EXPECT_NEAR(std::sqrt(squares / (2 * n)), 20, 1.5) << "one sigma per axis";
    EXPECT_GT(far, 0);
    EXPECT_LT(far, n / 40);
    EXPECT_GT(differ, n - 10) << "another seed, other taps";
}

// At the boss the perfect bot keeps one pace; the human-like one wanders around the
// same pace from tap to tap, every step of the spread coming up, so two seeds of a
// profile do not share one timeline through the fight.
TEST(Autoplay, HumanPaceAtTheBossWandersAroundThePerfectOne) {
    app::AutoplayBot perfect;
    app::BotStyle style;
    style.human = true;
    style.seed = 3;
    app::AutoplayBot human(style);
    const int pace = perfect.BossTapFrames();
    std::set<int> seen;
    int sum = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(perfect.BossTapFrames(), pace);
        const int frames = human.BossTapFrames();
        EXPECT_GE(frames, pace - 5);
        EXPECT_LE(frames, pace + 5);
        seen.insert(frames);
        sum += frames;
    }
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_NEAR(double(sum) / n, pace, 0.3);
}

// The players without skill: one never taps, the other taps the exact middle of the
// screen every 0.3 s of real time, whatever stands there.
TEST(Autoplay, PlayersWithoutSkillNeverTapOrTapTheMiddleEveryThirdOfASecond) {
    for (app::BotPlay play : {app::BotPlay::NeverTaps, app::BotPlay::TapsCentre}) {
        app::GameEngineOptions go;
        auto game = app::CreateGameEngine(go);
        ASSERT_TRUE(Scenes().LoadSceneNow("GameScene"));
        app::BotStyle style;
        style.play = play;
        auto& bot = game->engine->AddSystem<app::AutoplayBot>(style);
        const int frames = 10 * app::AutoplayBot::kCentreTapFrames;
        for (int f = 0; f < frames; ++f) game->engine->Step();
        EXPECT_EQ(bot.tapsQueued(), play == app::BotPlay::NeverTaps ? 0 : 10);
        if (play != app::BotPlay::TapsCentre) continue;
        // The last tap was pressed some frames ago: the pointer is still where it landed.
        const Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        EXPECT_EQ(GetInput().mousePosition().x, cam->pixelWidth() / 2.f);
        EXPECT_EQ(GetInput().mousePosition().y, cam->pixelHeight() / 2.f);
    }
}

// Hits are counted as they come, before a win's reward restores health; the length is
// the game time from the build to the level's end.
TEST(Autoplay, ReportCountsHitsBeforeTheRewardAndTheLevelsGameSeconds) {
    struct Case {
        int hits;
        const char* outcome;
        int health;
    };
    for (const Case c : {Case{1, "won", 3}, Case{3, "died", 0}}) {
        app::GameEngineOptions go;
        auto game = app::CreateGameEngine(go);
        ASSERT_TRUE(Scenes().LoadSceneNow("GameScene"));
        long endFrame = -1;
        long resultMoment = -1;  // the frame a picture at "0:r" would be taken
        app::ShotMoment atResult;
        atResult.result = true;
        auto result = app::PlayAttempts(*game->engine, 1, {}, -1, {}, [&](long f) {
            if (f == 300)
                for (int i = 0; i < c.hits; ++i) FindObjectOfType<GameManager>()->HitIn();
            auto* bot = game->engine->FindSystem<app::AutoplayBot>();
            if (resultMoment < 0 && app::ShotDue(atResult, bot->moment())) resultMoment = f;
            if (endFrame < 0 && !bot->attempts().empty()) endFrame = f;
        });
        ASSERT_EQ(result.attempts.size(), 1u);
        const auto& a = result.attempts[0];
        EXPECT_EQ(a.outcome, c.outcome);
        EXPECT_EQ(a.hitsTaken, c.hits) << "the perfect bot takes none itself in the first level";
        EXPECT_EQ(a.health, c.health);
        // Frames are 1/60 s; slow motion runs game time at 0.15 of that.
        EXPECT_LE(a.gameSeconds, (endFrame + 1) / 60.0) << c.outcome;
        EXPECT_GE(a.gameSeconds, 0.15 * (endFrame + 1) / 60.0) << c.outcome;
        EXPECT_GE(resultMoment, 0) << c.outcome;
        EXPECT_LE(resultMoment, endFrame) << "the level ends before its result screen shows";
        if (c.hits == 3) {
            EXPECT_LE(a.gameSeconds, 301 / 60.0) << "it ends at the fatal hit";
            EXPECT_GE(resultMoment, 300);
            EXPECT_LE(resultMoment, 302) << "the result moment is the fatal hit, not the died screen";
        }
        auto doc = nlohmann::json::parse(app::AutoplayReportJson(result.attempts, result.frames, 0, 1));
        EXPECT_EQ(doc["attempts"][0]["hitsTaken"], c.hits);
        EXPECT_NEAR(doc["attempts"][0]["gameSeconds"].get<double>(), a.gameSeconds, 0.001);
    }
}

}  // namespace
}  // namespace sf

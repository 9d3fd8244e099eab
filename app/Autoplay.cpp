#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameEngine.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelStatistic.h"
#include "flow/LevelsManager.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "player/Player.h"
#include "ui/UiManager.h"

namespace sf::app {

namespace {

// Layer of live hit targets: what the scan picks and the bot shoots at.
constexpr int kLiveTargetLayer = 10;
// A second tap on the same target waits this many frames (the first may have missed).
constexpr int kRetapFrames = 20;

bool InSlowMotion() { return Time().timeScale < 0.5f && Time().timeScale > 0.f; }

}  // namespace

void AutoplayBot::AfterLateUpdate() {
    if (!gm_) gm_ = FindObjectOfType<GameManager>();
    if (GameManager* gm = gm_.get()) Aim(*gm);
}

void AutoplayBot::Aim(GameManager& gm) {
    if (cooldown_ > 0) --cooldown_;
    Player* player = gm.Player();
    GameObject* target = player ? player->LookTarget() : nullptr;
    bool live = target && target->layer == kLiveTargetLayer && target->activeInHierarchy();
    if (!InSlowMotion() || !live) {
        target_ = nullptr;
        seenFrames_ = 0;
        return;
    }
    if (target != target_) {
        target_ = target;
        seenFrames_ = 0;
    }
    ++seenFrames_;
    if (seenFrames_ < reactionFrames || cooldown_ > 0) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    Vec3 p = cam->WorldToScreenPoint(target->transform().position());
    if (p.z <= 0) return;  // behind the camera: a player would not tap there
    GetInput().QueueTap({p.x, p.y});
    ++taps_;
    cooldown_ = kRetapFrames;
}

namespace {

// Watches the game controller and the hub and writes down each level attempt: its
// index when it is built, its counters and outcome when a result screen opens.
class AttemptWatcher {
public:
    explicit AttemptWatcher(AutoplayBot& bot) : bot_(bot) {}

    void AfterFrame() {
        if (!gm_) gm_ = FindObjectOfType<GameManager>();
        GameManager* gm = gm_.get();
        if (!gm || !gm->LevelsManager()) return;
        LevelController* level = gm->LevelsManager()->BuiltLevel();
        if (level != level_) {
            level_ = level;
            levelIndex_ = gm->LevelsManager()->CurrentLevel();
            recorded_ = false;
        }
        if (!level || recorded_) return;
        std::string outcome = OpenScreen(*gm);
        if (outcome.empty()) return;
        AttemptRecord r;
        r.level = levelIndex_;
        r.outcome = outcome;
        if (LevelStatistic* s = level->LevelStatistic()) {
            r.kills = s->Kills;
            r.headShots = s->HeadShots;
            r.propsDestroyed = s->ObjectsDestroyed;
            r.hostagesSaved = s->HostageSaved;
            r.money = outcome == "won" ? s->TotalLevelMoney() : 0;
        }
        r.health = gm->healthNum;
        bot_.Record(r);
        recorded_ = true;
    }

private:
    // "won", "lost" or "died" when that result screen is showing, else empty.
    std::string OpenScreen(GameManager& gm) {
        if (!ui_) ui_ = FindObjectOfType<UiManager>();
        UiManager* ui = ui_.get();
        if (!ui) return {};
        auto shown = [&](const char* name) {
            Transform* t = ui->transform().Find(name);
            return t && t->gameObject().activeInHierarchy();
        };
        if (shown("WinScreen")) return "won";
        if (shown("LoseScreen")) return "lost";
        if (shown("DiedScreen") || (gm.Player() && gm.Player()->IsDead())) return "died";
        return {};
    }

    AutoplayBot& bot_;
    Ref<GameManager> gm_;  // found once each, not searched for every frame
    Ref<UiManager> ui_;
    LevelController* level_ = nullptr;  // compared only
    int levelIndex_ = 0;
    bool recorded_ = false;
};

}  // namespace

std::string AutoplayReportJson(const std::vector<AttemptRecord>& attempts, const FrameTimes& frames,
                               int handlerErrors, unsigned seed) {
    nlohmann::json list = nlohmann::json::array();
    int won = 0;
    for (const auto& a : attempts) {
        won += a.outcome == "won";
        list.push_back({{"level", a.level}, {"outcome", a.outcome}, {"kills", a.kills}, {"headShots", a.headShots},
                        {"propsDestroyed", a.propsDestroyed}, {"hostagesSaved", a.hostagesSaved},
                        {"money", a.money}, {"health", a.health}});
    }
    nlohmann::json doc = {
        {"seed", seed},
        {"attempts", list},
        {"won", won},
        {"handlerErrors", handlerErrors},
        {"frameMs", {{"median", frames.median}, {"p99", frames.p99}, {"max", frames.max}}},
    };
    return doc.dump(2) + "\n";
}

struct AutoplaySession::Watcher {
    AttemptWatcher watcher;
};

AutoplaySession::AutoplaySession(Engine& engine)
    : bot_(engine.AddSystem<AutoplayBot>()), watcher_(std::make_unique<Watcher>(Watcher{AttemptWatcher(bot_)})) {}

AutoplaySession::~AutoplaySession() = default;

void AutoplaySession::AfterFrame() { watcher_->watcher.AfterFrame(); }

AutoplayResult PlayAttempts(Engine& engine, int attempts) {
    auto& bot = engine.AddSystem<AutoplayBot>();
    AttemptWatcher watcher(bot);
    AutoplayResult result;
    int errorsBefore = Log::Count("Error in ");
    // A level takes well under two minutes of game time, result screen included.
    const long frameLimit = long(attempts) * 120L * 60L;
    std::vector<double> samples;
    samples.reserve(size_t(std::min(frameLimit, 2000000L)));
    for (long f = 0; f < frameLimit && int(bot.attempts().size()) < attempts; ++f) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(1.f / 60.f);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        watcher.AfterFrame();
    }
    result.attempts = bot.attempts();
    result.handlerErrors = Log::Count("Error in ") - errorsBefore;
    result.frames = FrameTimes::From(std::move(samples));
    result.taps = bot.tapsQueued();
    return result;
}

int RunAutoplay(const Options& o) {
    GameEngineOptions go;
    go.headless = true;
    go.seed = o.seed;
    // A bot's run must not touch the player's saves: a file of its own, or memory.
    go.inMemoryPrefs = o.prefsPath.empty();
    go.prefsPath = o.prefsPath;
    go.assetsRoot = o.assetsRoot;
    auto game = CreateGameEngine(go);

    std::string scene = o.scene.empty() ? "GameScene" : o.scene;
    std::vector<std::string> errors;
    if (!Scenes().LoadSceneNow(scene, &errors)) {
        std::fprintf(stderr, "slowfire: cannot start scene \"%s\"\n", scene.c_str());
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    AutoplayResult r = PlayAttempts(*game->engine, o.levels);
    std::string report = AutoplayReportJson(r.attempts, r.frames, r.handlerErrors, o.seed);
    if (!o.reportPath.empty()) {
        std::ofstream out(o.reportPath);
        if (!out || !(out << report)) {
            std::fprintf(stderr, "slowfire: cannot write the report %s\n", o.reportPath.c_str());
            return 1;
        }
    }
    int won = 0;
    for (auto& a : r.attempts) won += a.outcome == "won";
    std::printf("slowfire autoplay: %zu attempts, %d won, %d taps, handlerErrors=%d, frameMs median=%.3f p99=%.3f max=%.3f\n",
                r.attempts.size(), won, r.taps, r.handlerErrors, r.frames.median, r.frames.p99, r.frames.max);
    return int(r.attempts.size()) < o.levels ? 1 : 0;
}

}  // namespace sf::app

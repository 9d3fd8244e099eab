#include "app/Autoplay.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "app/AutoplayReport.h"
#include "app/FrameTimeHistogram.h"
#include "app/GameEngine.h"
#include "app/GameSession.h"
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

// Resident memory of this process in KiB, from /proc (0 where there is none).
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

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
        r.residentKb = ResidentKb();
        r.objects = Engine::Get().scene().ObjectCount();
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
                               long long handlerErrors, unsigned seed) {
    AutoplayReport report(seed);
    for (const auto& a : attempts) report.Add(a);
    return report.Text(frames, handlerErrors);
}

AutoplayResult PlayAttempts(Engine& engine, int attempts, long long handlerErrorsAtStart,
                            const std::function<void(const AutoplayProgress&)>& afterAttempt) {
    auto& bot = engine.AddSystem<AutoplayBot>();
    AttemptWatcher watcher(bot);
    AutoplayResult result;
    const long long errorsBefore = handlerErrorsAtStart >= 0 ? handlerErrorsAtStart : Engine::HandlerErrorCount();
    // A level takes well under two minutes of game time, result screen included.
    const long frameLimit = long(attempts) * 120L * 60L;
    FrameTimeHistogram times;
    size_t reported = 0;
    for (long f = 0; f < frameLimit && int(bot.attempts().size()) < attempts; ++f) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(1.f / 60.f);
        times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        watcher.AfterFrame();
        if (bot.attempts().size() == reported) continue;
        reported = bot.attempts().size();
        if (afterAttempt) afterAttempt({bot.attempts(), times.Summary(), Engine::HandlerErrorCount() - errorsBefore});
    }
    result.attempts = bot.attempts();
    result.handlerErrors = Engine::HandlerErrorCount() - errorsBefore;
    result.frames = times.Summary();
    result.taps = bot.tapsQueued();
    return result;
}

namespace {

// A long run's report is rewritten less often: each writing costs the whole text.
constexpr size_t kReportEveryAttempt = 1000;
constexpr auto kReportInterval = std::chrono::seconds(2);

}  // namespace

int RunAutoplay(const Options& o) {
    std::string error;
    auto session = GameSession::Open(o, error);
    if (!session || !session->Start(error)) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        return 2;
    }
    bool reportFailed = false;
    AutoplayReport text(o.seed);
    auto lastWritten = std::chrono::steady_clock::time_point();
    auto report = [&](const AutoplayProgress& r, bool last) {
        if (o.reportPath.empty() || reportFailed) return;
        while (text.attempts() < r.attempts.size()) text.Add(r.attempts[text.attempts()]);
        auto now = std::chrono::steady_clock::now();
        if (!last && r.attempts.size() > kReportEveryAttempt && now - lastWritten < kReportInterval) return;
        lastWritten = now;
        if (text.WriteTo(o.reportPath, r.frames, r.handlerErrors)) return;
        reportFailed = true;
        std::fprintf(stderr, "slowfire: cannot write the report %s\n", o.reportPath.c_str());
    };
    AutoplayResult r = PlayAttempts(session->engine(), o.levels, session->HandlerErrorsAtOpen(),
                                    [&](const AutoplayProgress& sofar) { report(sofar, false); });
    report({r.attempts, r.frames, r.handlerErrors}, true);
    if (reportFailed) return 1;
    int won = 0;
    for (auto& a : r.attempts) won += a.outcome == "won";
    std::printf("slowfire autoplay: %zu attempts, %d won, %d taps, handlerErrors=%lld, frameMs median=%.3f p99=%.3f max=%.3f\n",
                r.attempts.size(), won, r.taps, r.handlerErrors, r.frames.median, r.frames.p99, r.frames.max);
    return int(r.attempts.size()) < o.levels ? 1 : 0;
}

}  // namespace sf::app

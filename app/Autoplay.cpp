#include "app/Autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

#include "app/AutoplayReport.h"
#include "app/ContentEvidence.h"
#include "app/FrameTimeHistogram.h"
#include "app/GameEngine.h"
#include "app/GameSession.h"
#include "core/GameCfg.h"
#include "core/GameConstants.h"
#include "core/PlayerPrefsHelper.h"
#include "core/SceneNames.h"
#include "flow/ConfigsInstaller.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelStatistic.h"
#include "flow/LevelsManager.h"
#include "frontend/Menu.h"
#include "persons/HitTarget.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/SceneManager.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CameraClearance.h"
#include "player/Player.h"
#include "player/WeaponHolder.h"
#include "ui/UiManager.h"

namespace sf::app {

namespace {

// A second tap waits at least this many real-time frames (a person's pace); one at the
// same target also waits as long as the first shot still needs to reach it (game
// time, ShotFlightWait): every tap spends a round of the magazine, so a quick player
// does not fire again at a target that a bullet is about to hit.
constexpr int kRetapFrames = 20;
// The player's bullets (their template's speed and life), for the flight's wait, and
// the game time a hit takes to tell (the person falls, the scan moves on).
constexpr float kBulletSpeed = 60;
constexpr float kBulletLife = 1.5f;
constexpr float kHitShowsSeconds = 4.f / 60.f;
// Taps at the boss come a little quicker: it is big and does not go down in one. A
// person's pace wanders from tap to tap (up to kBossTapSpread frames either way); at one
// fixed pace every seed of a profile would kill the boss at the same moment, and a fight
// would be won or lost by where that moment falls between two rockets.
constexpr int kBossTapFrames = 16;
constexpr int kBossTapSpread = 5;
// A weapon lying in the level is tapped once it is this close ahead (camera depth).
constexpr float kPickUpReach = 9;

bool InSlowMotion() { return Time().timeScale < 0.5f && Time().timeScale > 0.f; }

// The human-like bot's generator starts from the run's seed but is its own, so its
// draws leave the game's random numbers as they would be under the same taps.
uint32_t AimSeed(unsigned seed) { return seed * 2654435761u + 0x41u; }

// Resident memory of this process in KiB, from /proc (0 where there is none).
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

AutoplayBot::AutoplayBot(BotStyle style) : style_(style), aim_(AimSeed(style.seed)) {}

Vec2 AutoplayBot::TapPoint(Vec2 target) {
    if (!style_.human || style_.aimErrorPx <= 0) return target;
    // A normal error in both axes (Box-Muller), so most taps land close and a few
    // stray far, as a thumb's do.
    const float u = std::max(aim_.Value(), 1e-7f);
    const float angle = aim_.Value() * 6.2831853f;
    const float r = style_.aimErrorPx * std::sqrt(-2.f * std::log(u));
    return target + Vec2(r * std::cos(angle), r * std::sin(angle));
}

int AutoplayBot::ReactionFrames() {
    const int frames = int(std::lround(style_.reactionMs * 60.f / 1000.f));
    if (style_.slowChance > 0 && aim_.Value() < style_.slowChance) return frames * 3 / 2;
    return frames;
}

void AutoplayBot::Tap(Vec2 target) {
    GetInput().QueueTap(TapPoint(target));
    ++taps_;
}

void AutoplayBot::AfterLateUpdate() {
    if (!gm_) gm_ = FindObjectOfType<GameManager>();
    Follow(gm_.get());
    if (style_.play != BotPlay::Aims) {
        PlayWithoutSkill();
        return;
    }
    if (GameManager* gm = gm_.get()) {
        Aim(*gm);
        return;
    }
    ChooseWeapon();
}

// Taps blindly: the screen's middle at a steady pace, in levels and menus alike, or
// never. The taps are exact: there is no aim to miss.
void AutoplayBot::PlayWithoutSkill() {
    if (style_.play != BotPlay::TapsCentre) return;
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    Camera* cam = Camera::main();
    if (!cam) return;
    GetInput().QueueTap({cam->pixelWidth() / 2.f, cam->pixelHeight() / 2.f});
    ++taps_;
    cooldown_ = kCentreTapFrames - 1;
}

// Keeps the moment of the run: the level built, frames in it, its slow motions.
void AutoplayBot::Follow(GameManager* gm) {
    const LevelsManager* levels = gm ? gm->LevelsManager() : nullptr;
    LevelController* built = levels ? levels->BuiltLevel() : nullptr;
    if (built != momentLevel_.get()) {
        momentLevel_ = built;
        moment_ = BotMoment{};
        wasSlow_ = false;
        if (built) {
            moment_.level = levels->CurrentLevel();
            if (int(builds_.size()) <= moment_.level) builds_.resize(size_t(moment_.level) + 1, 0);
            moment_.attempt = ++builds_[size_t(moment_.level)];
        }
        return;
    }
    if (!built) return;
    ++moment_.frame;
    ++moment_.slowMotionFrame;
    ++moment_.endFrame;
    ++moment_.resultFrame;
    if (gm->LevelEnded() && !moment_.ended) {
        moment_.ended = true;
        moment_.resultFrame = 0;
    }
    const bool slow = InSlowMotion();
    if (slow && !wasSlow_) {
        ++moment_.slowMotions;
        moment_.slowMotionFrame = 0;
    }
    if (!slow && wasSlow_) {
        ++moment_.slowMotionEnds;
        moment_.endFrame = 0;
    }
    wasSlow_ = slow;
}

// In the weapon menu the bot takes the newest weapon it has unlocked, as a player
// who just beat a boss would, by tapping its model after the usual reaction.
void AutoplayBot::ChooseWeapon() {
    if (!menu_) {
        menu_ = FindObjectOfType<Menu>();
        menuFrames_ = 0;
    }
    Menu* menu = menu_.get();
    if (!menu || menu->InAction() || ++menuFrames_ < reactionFrames) return;
    const int choice = menu->Unlocked();
    Camera* cam = Camera::main();
    if (!cam || choice < 0 || choice >= int(menu->weapons.size()) || !menu->weapons[size_t(choice)]) return;
    const Vec3 p = cam->WorldToScreenPoint(menu->weapons[size_t(choice)]->transform().position());
    if (p.z <= 0 || cooldown_ > 0) return;
    Tap({p.x, p.y});
    cooldown_ = kRetapFrames;
}

void AutoplayBot::Aim(GameManager& gm) {
    if (cooldown_ > 0) --cooldown_;
    flight_.Pass(Time().deltaTime);
    Player* player = gm.Player();
    if (player && PickUpOnTheRun(gm, *player)) return;
    GameObject* target = player ? player->LookTarget() : nullptr;
    bool live = target && target->layer == Layers::Target && target->activeInHierarchy();
    // The perfect bot waits for the slow motion; a person reacts to the pick itself,
    // as the camera swings to the target, and may tap before the slow motion begins.
    if (!live || (!style_.human && !InSlowMotion())) {
        target_ = nullptr;
        seenFrames_ = 0;
        if (player) FightBoss(*player);
        return;
    }
    if (target != target_) {
        target_ = target;
        seenFrames_ = 0;
        if (style_.human) waitFrames_ = ReactionFrames();
    }
    ++seenFrames_;
    // The pick's frame is the first seen: the human-like bot taps `waitFrames_` frames
    // after it.
    const int due = style_.human ? waitFrames_ + 1 : reactionFrames;
    if (seenFrames_ < due || cooldown_ > 0 || flight_.Waiting(target)) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    GameObject* aim = style_.human ? FigureMiddle(*target, *cam) : target;
    Vec3 p = cam->WorldToScreenPoint(aim->transform().position());
    if (p.z <= 0) return;  // behind the camera: a player would not tap there
    Tap({p.x, p.y});
    cooldown_ = kRetapFrames;
    flight_.Start(target, p.z, kBulletSpeed, kHitShowsSeconds, kBulletLife);
}

// A person aims at the middle of the figure they see, not at the box the scan
// happened to pick (often an arm at the figure's edge): the person's box nearest the
// middle of all its boxes, when nothing but glass or a cover crate stands before it.
GameObject* AutoplayBot::FigureMiddle(GameObject& picked, Camera& cam) {
    HitTarget* box = picked.GetComponent<HitTarget>();
    BasePerson* person = box ? box->controlScr.get() : nullptr;
    if (!person) return &picked;
    std::vector<HitTarget*> boxes;
    Vec3 middle(0);
    for (HitTarget* b : person->gameObject().GetComponentsInChildren<HitTarget>()) {
        if (b->controlScr.get() != person || !b->gameObject().activeInHierarchy()) continue;
        boxes.push_back(b);
        middle += b->transform().position();
    }
    if (boxes.empty()) return &picked;
    middle /= float(boxes.size());
    HitTarget* nearest = boxes[0];
    for (HitTarget* b : boxes)
        if (math::Distance(b->transform().position(), middle) < math::Distance(nearest->transform().position(), middle))
            nearest = b;
    const Vec3 p = cam.WorldToScreenPoint(nearest->transform().position());
    if (p.z <= 0) return &picked;
    RaycastHit hit;
    const CameraRay ray = cam.ScreenPointToRay({p.x, p.y, 0});
    if (!Physics().Raycast(ray.origin, ray.direction, hit, 100, Layers::SightMask)) return &picked;
    HitTarget* seen = hit.collider->gameObject().GetComponent<HitTarget>();
    return seen && seen->controlScr.get() == person ? &nearest->gameObject() : &picked;
}

void AutoplayBot::FightBoss(Player& player) {
    GameObject* boss = player.BossObject();
    if (!player.CircleRun() || !boss || player.InAnimation() || player.speed == 0 || player.IsDead()) return;
    if (boss != bossGo_.get()) {
        bossGo_ = boss;
        bossBox_ = nullptr;
        Transform* root = boss->transform().parent();
        for (HitTarget* box : (root ? root->gameObject() : *boss).GetComponentsInChildren<HitTarget>())
            if (box->isCritical && !bossBox_) bossBox_ = &box->gameObject();
    }
    if (cooldown_ > 0 || !bossBox_) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const bool emptyHands = player.WeaponHolder()->transform().childCount() == 0;
    GameObject* aim = emptyHands ? PickUpInView(player) : bossBox_.get();
    if (!aim) return;
    const Vec3 p = cam->WorldToScreenPoint(aim->transform().position());
    if (p.z <= 0) return;
    Tap({p.x, p.y});
    cooldown_ = BossTapFrames();
}

int AutoplayBot::BossTapFrames() {
    if (!style_.human) return kBossTapFrames;
    return aim_.Range(kBossTapFrames - kBossTapSpread, kBossTapFrames + kBossTapSpread + 1);
}

bool AutoplayBot::PickUpOnTheRun(GameManager& gm, Player& player) {
    LevelController* level = gm.LevelsManager() ? gm.LevelsManager()->BuiltLevel() : nullptr;
    if (level != pickUpsLevel_.get()) {
        pickUpsLevel_ = level;
        pickUps_.clear();
        for (GameObject* item : FindGameObjectsWithTag(Tags::InteractiveWeapon)) pickUps_.emplace_back(item);
    }
    if (player.CircleRun() || player.InAnimation() || player.speed == 0 || player.IsDead() || cooldown_ > 0)
        return false;
    if (player.WeaponHolder()->transform().childCount() > 0) return false;
    GameObject* item = PickUpInView(player);
    Camera* cam = Camera::main();
    if (!item || !cam) return false;
    const Vec3 p = cam->WorldToScreenPoint(item->transform().position());
    if (p.z > kPickUpReach) return false;
    Tap({p.x, p.y});
    cooldown_ = kRetapFrames;
    return true;
}

// The nearest spare weapon on screen that a tap's ray would reach.
GameObject* AutoplayBot::PickUpInView(Player&) {
    Camera* cam = Camera::main();
    GameObject* best = nullptr;
    float bestDistance = 1e9f;
    for (Ref<GameObject>& item : pickUps_) {
        if (!item || !item->activeInHierarchy()) continue;
        const Vec3 p = cam->WorldToScreenPoint(item->transform().position());
        if (p.z <= 0 || p.x < 0 || p.y < 0 || p.x > cam->pixelWidth() || p.y > cam->pixelHeight()) continue;
        RaycastHit hit;
        const CameraRay ray = cam->ScreenPointToRay({p.x, p.y, 0});
        if (!Physics().Raycast(ray.origin, ray.direction, hit, 100) || &hit.collider->gameObject() != item.get())
            continue;
        if (p.z < bestDistance) {
            bestDistance = p.z;
            best = item.get();
        }
    }
    return best;
}

namespace {

// Watches the game controller and the hub and writes down each level attempt: its
// index when it is built, its counters and outcome when a result screen opens.
class AttemptWatcher {
public:
    explicit AttemptWatcher(AutoplayBot& bot) : bot_(bot) {}

    void AfterFrame() {
        // The portal's scene request is carried out at the end of the frame, so by
        // now the level may be gone: its counters were kept from the frames before.
        if (LeftThroughPortal() && level_ && !recorded_) {
            current_.outcome = "won";
            Finish();
            return;
        }
        if (!gm_) {
            // A new game scene (after the weapon menu) starts its levels afresh.
            gm_ = FindObjectOfType<GameManager>();
            level_ = nullptr;
        }
        GameManager* gm = gm_.get();
        if (!gm || !gm->LevelsManager()) return;
        LevelController* level = gm->LevelsManager()->BuiltLevel();
        if (level != level_) {
            level_ = level;
            current_ = AttemptRecord{};
            current_.level = gm->LevelsManager()->CurrentLevel();
            current_.boss = gm->Player() && gm->Player()->BossObject();
            recorded_ = false;
            health_ = gm->healthNum;
            builtAt_ = Time().time;
            endedAt_ = -1;
            evidence_.reset(level ? new ContentEvidence(level->gameObject()) : nullptr);
        }
        if (!level || recorded_) return;
        Keep(*gm, *level);
        std::string outcome = OpenScreen(*gm);
        if (outcome.empty()) return;
        current_.outcome = outcome;
        if (outcome != "won") current_.money = 0;
        Finish();
    }

private:
    // Copies the level's counters as they stand.
    void Keep(GameManager& gm, LevelController& level) {
        // Each drop of the health count is a hit; a win's reward raises it again
        // afterwards, so the hits are counted as they come, not from the end value.
        if (gm.healthNum < health_) current_.hitsTaken += health_ - gm.healthNum;
        health_ = gm.healthNum;
        // The level's length runs to its end (a result, the portal), not to the
        // result screen, which some outcomes open a moment later.
        if (gm.LevelEnded() && endedAt_ < 0) endedAt_ = Time().time;
        current_.gameSeconds = (endedAt_ < 0 ? Time().time : endedAt_) - builtAt_;
        if (gm.Player()) KeepWeapon(*gm.Player());
        if (evidence_) {
            evidence_->Look();
            current_.contentEvents = evidence_->Events();
        }
        if (LevelStatistic* st = level.LevelStatistic()) {
            current_.kills = st->Kills;
            current_.headShots = st->HeadShots;
            current_.propsDestroyed = st->ObjectsDestroyed;
            current_.hostagesSaved = st->HostageSaved;
            current_.money = st->TotalLevelMoney();
        }
        current_.health = gm.healthNum;
        current_.cameraBlockedFrames += CameraBlocked(gm);
    }

    static bool CameraBlocked(GameManager& gm) {
        sf::Player* player = gm.Player();
        Camera* cam = Camera::main();
        return player && cam && CameraClearance::Blocked(player->EyePoint(), cam->RenderState(), &player->transform());
    }

    // Rounds spent from the weapon in hand since the last look, and its kind.
    void KeepWeapon(Player& player) {
        WeaponHolder* holder = player.WeaponHolder();
        BaseWeapon* weapon = holder ? holder->Weapon() : nullptr;
        if (weapon && weapon == weapon_.get() && weapon->ShotsLeft() < shotsLeft_)
            current_.shotsFired += shotsLeft_ - weapon->ShotsLeft();
        weapon_ = weapon;
        shotsLeft_ = weapon ? weapon->ShotsLeft() : 0;
        if (!weapon) return;
        const std::string kind = weapon->TypeName();
        auto& held = current_.weaponsHeld;
        if (std::find(held.begin(), held.end(), kind) == held.end()) held.push_back(kind);
    }

    void Finish() {
        current_.residentKb = ResidentKb();
        current_.objects = Engine::Get().scene().ObjectCount();
        bot_.Record(current_);
        recorded_ = true;
    }

    // The portal asked for the weapon menu since the last look.
    bool LeftThroughPortal() {
        SceneManager* scenes = Engine::Get().FindSystem<SceneManager>();
        if (!scenes || scenes->SceneRequests() == requestsSeen_) return false;
        requestsSeen_ = scenes->SceneRequests();
        return scenes->LastRequestedScene() == SceneNames::WeaponSelector;
    }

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
    LevelController* level_ = nullptr;           // compared only
    AttemptRecord current_;                      // the attempt being played, counters kept each frame
    int health_ = 0;                             // the health count at the last look
    std::unique_ptr<ContentEvidence> evidence_;  // the built level's set pieces at work
    Ref<BaseWeapon> weapon_;                     // the weapon in hand at the last look
    int shotsLeft_ = 0;                          // its magazine then
    double builtAt_ = 0, endedAt_ = -1;          // game time of the build and of the level's end
    bool recorded_ = false;
    int requestsSeen_ = 0;
};

}  // namespace

std::string AutoplayReportJson(const std::vector<AttemptRecord>& attempts, const FrameTimes& frames,
                               long long handlerErrors, unsigned seed) {
    AutoplayReport report(seed);
    for (const auto& a : attempts) report.Add(a);
    return report.Text(frames, handlerErrors);
}

struct AutoplaySession::Watcher {
    AttemptWatcher watcher;
};

AutoplaySession::AutoplaySession(Engine& engine)
        : bot_(engine.AddSystem<AutoplayBot>(BotStyle{})),
          watcher_(std::make_unique<Watcher>(Watcher{AttemptWatcher(bot_)})) {}

AutoplaySession::~AutoplaySession() = default;

void AutoplaySession::AfterFrame() { watcher_->watcher.AfterFrame(); }

AutoplayResult PlayAttempts(Engine& engine, int attempts, const BotStyle& style, long long handlerErrorsAtStart,
                            const std::function<void(const AutoplayProgress&)>& afterAttempt,
                            const std::function<void(long)>& afterFrame) {
    auto& bot = engine.AddSystem<AutoplayBot>(style);
    AttemptWatcher watcher(bot);
    AutoplayResult result;
    const long long errorsBefore = handlerErrorsAtStart >= 0 ? handlerErrorsAtStart : Engine::HandlerErrorCount();
    const long frameLimit = long(attempts) * kAttemptFrameLimit;
    FrameTimeHistogram times;
    size_t reported = 0;
    for (long f = 0; f < frameLimit && int(bot.attempts().size()) < attempts; ++f) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(1.f / 60.f);
        times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        watcher.AfterFrame();
        if (afterFrame) afterFrame(f);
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

BotStyle BotStyleFrom(const Options& o) {
    BotStyle style;
    style.play = o.bot == "never" ? BotPlay::NeverTaps : o.bot == "centre" ? BotPlay::TapsCentre : BotPlay::Aims;
    style.human = !o.perfectBot;
    style.reactionMs = float(o.reactionMs);
    style.aimErrorPx = o.aimErrorPx;
    style.seed = o.seed;
    return style;
}

bool ShotDue(const ShotMoment& shot, const BotMoment& m) {
    if (m.level != shot.level || m.attempt != 1) return false;
    if (shot.result) return m.ended && m.resultFrame == shot.after;
    if (shot.slowMotion > 0 && shot.slowMotionEnd)
        return m.slowMotionEnds == shot.slowMotion && m.endFrame == shot.after;
    if (shot.slowMotion > 0) return m.slowMotions == shot.slowMotion && m.slowMotionFrame == shot.after;
    return m.frame == shot.frame;
}

bool StartAtLevel(int level, std::string& error) {
    // A content mistake is the same clean refusal a plain start gives, not a throw.
    ContentErrors errors;
    auto settings = AssetDatabase::Load<ConfigsInstaller>("config/game_settings.json", errors);
    if (!settings) {
        error = "the game's content does not load:\n" + ToLines(errors);
        return false;
    }
    const GameCfg& cfg = settings->gameSetting;
    const int count = int(cfg.levelList.size());
    if (level < 0 || level >= count) {
        error = "level " + std::to_string(level) + " is outside the level list of " + std::to_string(count) +
                " (config/game_settings.json levelList)";
        return false;
    }
    // A boss closes every cycle of the boss bar, and each one beaten unlocks the next weapon.
    const int cycle = std::max(cfg.bossLevelCount, 1);
    const int bossesBefore = level / cycle;
    const int weapon = std::min(bossesBefore, Weapons::LastWeapon);
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::CurrentLevel, level);
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Weapon_unlocked, weapon);
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Weapon, weapon);
    PlayerPrefsHelper::DeletePrefsKey(GamePrefsKeys::Player_Ammo);
    PlayerPrefsHelper::DeletePrefsKey(GamePrefsKeys::Player_Health);
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::BossCounter, level % cycle);
    return true;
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
        std::string why;
        if (text.WriteTo(o.reportPath, r.frames, r.handlerErrors, why)) return;
        reportFailed = true;
        std::fprintf(stderr, "slowfire: --report %s\n", why.c_str());
    };
    AutoplayResult r = PlayAttempts(session->engine(), o.levels, BotStyleFrom(o), session->HandlerErrorsAtOpen(),
                                    [&](const AutoplayProgress& sofar) { report(sofar, false); });
    report({r.attempts, r.frames, r.handlerErrors}, true);
    if (reportFailed) return 2;
    int won = 0;
    for (auto& a : r.attempts) won += a.outcome == "won";
    std::printf(
        "slowfire autoplay: %zu attempts, %d won, %d taps, handlerErrors=%lld, frameMs median=%.3f p99=%.3f max=%.3f\n",
        r.attempts.size(), won, r.taps, r.handlerErrors, r.frames.median, r.frames.p99, r.frames.max);
    return int(r.attempts.size()) < o.levels ? 1 : 0;
}

}  // namespace sf::app

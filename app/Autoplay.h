#pragma once
// The autoplay bot of headless runs: it plays the game scene the way a quick player
// would, tapping the enemy the scan has picked while the game is in slow motion, and
// keeps a record of every level attempt for the report. Two styles: the perfect bot
// taps the hit box the scan picked, 12 frames into the slow motion; the human-like one
// aims at the middle of the figure a reaction time after the pick, now and then
// later, and its taps land off that point by a seeded random error, so a near miss can
// hit nothing, or a hostage behind. Two more play without skill, to show that no level
// is won without it: one never taps, one taps the middle of the screen every 0.3 s.
//
//   slowfire --autoplay [--bot perfect|never|centre] [--reaction-ms 300 --aim-error-px 6]
//            [--start-level I] --levels N --seed S --report FILE
//
// The report is JSON: { "attempts": [ { "level", "outcome", "kills", "headShots",
// "propsDestroyed", "hostagesSaved", "money", "health", "hitsTaken", "gameSeconds", "boss",
// "cameraBlockedFrames", "shotsFired", "weaponsHeld", "contentEvents", "residentKb",
// "objects" } ... ], "frameMs": { "median", "p99", "max" }, ... }. It is
// written again after every attempt, so a run that is stopped half-way leaves the report
// of what it finished (past 1000 attempts, at most every two seconds: each writing costs
// the whole list).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "app/ShotFlightWait.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "frontend/Menu.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/graphics/Camera.h"
#include "player/Player.h"

namespace sf::app {

// Whether the bot aims at all: the two that do not stand for players without skill.
enum class BotPlay {
    Aims,        // taps the targets the scan picks (perfect or human-like)
    NeverTaps,   // never taps
    TapsCentre,  // taps the middle of the screen every 0.3 s, whatever is there
};

// How the bot taps. The defaults are the perfect bot; `human` makes the taps a
// person's: late by the reaction time and off by the aim error.
struct BotStyle {
    BotPlay play = BotPlay::Aims;
    bool human = false;
    float reactionMs = 300;    // from the moment a target is picked to the tap
    float aimErrorPx = 6;      // spread of a tap around the aimed point (per axis, one sigma)
    float slowChance = 0.15f;  // share of picks answered half again as late (a look away)
    unsigned seed = 1;         // the run's seed; the bot draws from a generator of its own
};

// Where a bot run stands, for pictures taken at chosen moments.
struct BotMoment {
    int level = -1;           // list index of the level built now (-1: none)
    int attempt = 0;          // how many times that level has been built in this run
    int frame = 0;            // frames since it was built
    int slowMotions = 0;      // slow motions begun in it
    int slowMotionFrame = 0;  // frames since the last one began
    int slowMotionEnds = 0;   // slow motions ended in it
    int endFrame = 0;         // frames since the last one ended
    bool ended = false;       // the level is won, lost or died
    int resultFrame = 0;      // frames since it ended
};

struct AttemptRecord {
    int level = 0;        // index into the level list
    std::string outcome;  // "won", "lost" or "died"
    int kills = 0, headShots = 0, propsDestroyed = 0, hostagesSaved = 0;
    int money = 0;           // the level's money (0 unless won)
    int health = 0;          // at the end, after a win's reward
    int hitsTaken = 0;       // hits on the player during the attempt
    double gameSeconds = 0;  // game time from the level's build to its end
    bool boss = false;       // the level had a boss; won means the portal was reached
    // Frames whose picture looked into solid geometry (player/CameraClearance.h has the rule).
    int cameraBlockedFrames = 0;
    int shotsFired = 0;                        // rounds spent from the magazines the player held
    std::vector<std::string> weaponsHeld;      // weapon kinds in hand, in the order first held
    std::map<std::string, int> contentEvents;  // level pieces seen at work (ContentEvidence)
    long residentKb = 0;                       // the process's resident memory when the attempt ended
    size_t objects = 0;                        // objects in the scene then, for soaks: nothing may pile up
};

// Runs as a service of the engine: after each frame's steps it looks at the player
// and queues a tap for the next frame when a quick player would tap.
class AutoplayBot : public EngineSystem {
public:
    explicit AutoplayBot(BotStyle style = {});

    // Frames of 1/60 s the perfect bot waits after a target is picked before it taps,
    // like a quick player's reaction (the human-like bot's comes from its style).
    int reactionFrames = 12;

    void AfterLateUpdate() override;
    // The point a tap aimed at `target` lands on: the target itself for the perfect
    // bot, off by a normal random error for the human-like one.
    Vec2 TapPoint(Vec2 target);
    // Real-time frames the human-like bot waits before tapping a target just picked.
    int ReactionFrames();
    // Real-time frames between taps at the boss: a fixed pace for the perfect bot, one
    // that wanders from tap to tap around it for the human-like one.
    int BossTapFrames();
    // Real-time frames between the centre-tapping bot's taps (0.3 s).
    static constexpr int kCentreTapFrames = 18;
    const BotMoment& moment() const { return moment_; }
    // Records a finished level (the game controller reports it).
    void Record(const AttemptRecord& attempt) { attempts_.push_back(attempt); }
    const std::vector<AttemptRecord>& attempts() const { return attempts_; }
    int tapsQueued() const { return taps_; }

private:
    void Aim(GameManager& gm);
    // In the boss arena: shoot the boss's critical box, and with empty hands pick up
    // a spare weapon in view. Rockets are shot by Aim, as the scan picks them.
    void FightBoss(Player& player);
    GameObject* PickUpInView(Player& player);
    GameObject* FigureMiddle(GameObject& picked, Camera& cam);
    // With empty hands on the run (a spent weapon thrown): tap the nearest weapon lying
    // in view within reach of a tap. True when it tapped.
    bool PickUpOnTheRun(GameManager& gm, Player& player);
    // In the weapon menu: tap the newest unlocked weapon.
    void ChooseWeapon();
    void Tap(Vec2 target);
    // The players without skill: no tap at all, or one at the screen's middle every 0.3 s.
    void PlayWithoutSkill();
    void Follow(GameManager* gm);
    BotStyle style_;
    Random aim_;          // the human-like bot's draws, apart from the game's own
    int waitFrames_ = 0;  // the human-like bot's reaction to the target being aimed at
    BotMoment moment_;
    // The level moment_ follows. Held weakly: a new level built where the last one
    // was must not pass for it.
    Ref<LevelController> momentLevel_;
    std::vector<int> builds_;  // builds per level index in this run
    bool wasSlow_ = false;
    Ref<Menu> menu_;                     // the weapon menu of the scene shown, found once
    int menuFrames_ = 0;                 // frames the menu has been in view
    Ref<LevelController> pickUpsLevel_;  // the level pickUps_ were looked up in, held weakly as above
    Ref<GameManager> gm_;                // found once, not searched for every frame
    GameObject* target_ = nullptr;       // the look target being aimed at, compared only
    int seenFrames_ = 0;
    int cooldown_ = 0;       // real-time frames before the next tap (a person's pace)
    ShotFlightWait flight_;  // the last shot's flight, in game time
    int taps_ = 0;
    Ref<GameObject> bossGo_;                // the boss being fought, compared only
    Ref<GameObject> bossBox_;               // its critical hit box, looked up once per boss
    std::vector<Ref<GameObject>> pickUps_;  // the weapons lying in the level, looked up once per level
    std::vector<AttemptRecord> attempts_;
};

struct AutoplayResult {
    std::vector<AttemptRecord> attempts;
    FrameTimes frames;            // simulation time per frame
    long long handlerErrors = 0;  // handler errors of the run, counted apart from the log
    int taps = 0;
};

// The run so far, shown after each attempt (a view: nothing is copied).
struct AutoplayProgress {
    const std::vector<AttemptRecord>& attempts;
    FrameTimes frames;
    long long handlerErrors = 0;
};

// Frames of 1/60 s an attempt may take before a run gives up on it. A level takes well
// under two minutes of game time, result screen included; a slow player's long boss
// fight spends many frames in slow motion, so the limit allows four minutes of frames.
constexpr long kAttemptFrameLimit = 240L * 60L;

// Lets the bot play the scene already loaded in `engine` until `attempts` level
// attempts have ended (or a generous frame limit passes), in `style`. Handler errors
// count from `handlerErrorsAtStart` (Engine::HandlerErrorCount() before the scene was
// loaded, so the load's own errors count); -1 counts from now. `afterAttempt` sees the
// run so far after each attempt; `afterFrame` runs after each frame with its number.
AutoplayResult PlayAttempts(Engine& engine, int attempts, const BotStyle& style = {},
                            long long handlerErrorsAtStart = -1,
                            const std::function<void(const AutoplayProgress&)>& afterAttempt = {},
                            const std::function<void(long)>& afterFrame = {});

// Prepares the save so the game scene starts at list index `level` as a player who
// got there would find it: the bosses before it beaten and their weapons unlocked, the
// newest one chosen, the boss bar where the cycle puts it, no ammunition count carried
// over. False with the reason when the index is outside the level list.
bool StartAtLevel(int level, std::string& error);

// The style the command line asks for.
BotStyle BotStyleFrom(const Options& options);
// True when picture `shot` is due at `moment` (its first attempt at the level).
bool ShotDue(const ShotMoment& shot, const BotMoment& moment);

// The bot and its record keeping for loops that own their frames (the browser's, one
// frame per call from the page): construct once the scene is loaded, call AfterFrame()
// after each engine frame.
class AutoplaySession {
public:
    explicit AutoplaySession(Engine& engine);
    ~AutoplaySession();
    void AfterFrame();
    const std::vector<AttemptRecord>& attempts() const { return bot_.attempts(); }
    int taps() const { return bot_.tapsQueued(); }

private:
    struct Watcher;
    AutoplayBot& bot_;
    std::unique_ptr<Watcher> watcher_;
};

// Plays `options.levels` level attempts and writes the report; returns the exit code.
int RunAutoplay(const Options& options);
// The report as text, for tests and the report file.
std::string AutoplayReportJson(const std::vector<AttemptRecord>& attempts, const FrameTimes& frames,
                               long long handlerErrors, unsigned seed);

}  // namespace sf::app

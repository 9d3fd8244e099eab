#pragma once
// The autoplay bot of headless runs: it plays the game scene the way a quick player
// would, tapping the enemy the scan has picked while the game is in slow motion, and
// keeps a record of every level attempt for the report.
//
//   slowfire --headless --autoplay --levels N --seed S --report FILE
//
// The report is JSON: { "attempts": [ { "level", "outcome", "kills", "headShots",
// "propsDestroyed", "hostagesSaved", "money", "health" } ... ], "frameMs": { "median",
// "p99", "max" }, ... }.
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Headless.h"
#include "platform/Engine.h"
#include "flow/GameManager.h"

namespace sf::app {

struct AttemptRecord {
    int level = 0;            // index into the level list
    std::string outcome;      // "won", "lost" or "died"
    int kills = 0, headShots = 0, propsDestroyed = 0, hostagesSaved = 0;
    int money = 0;            // the level's money (0 unless won)
    int health = 0;           // at the end
};

// Runs as a service of the engine: after each frame's steps it looks at the player
// and queues a tap for the next frame when a quick player would tap.
class AutoplayBot : public EngineSystem {
public:
    // Frames of 1/60 s the bot waits after a target is picked before it taps, like a
    // player's reaction.
    int reactionFrames = 12;

    void AfterLateUpdate() override;
    // Records a finished level (the game controller reports it).
    void Record(const AttemptRecord& attempt) { attempts_.push_back(attempt); }
    const std::vector<AttemptRecord>& attempts() const { return attempts_; }
    int tapsQueued() const { return taps_; }

private:
    void Aim(GameManager& gm);
    Ref<GameManager> gm_;  // found once, not searched for every frame
    GameObject* target_ = nullptr;  // the look target being aimed at, compared only
    int seenFrames_ = 0;
    int cooldown_ = 0;
    int taps_ = 0;
    std::vector<AttemptRecord> attempts_;
};

struct AutoplayResult {
    std::vector<AttemptRecord> attempts;
    FrameTimes frames;       // simulation time per frame
    int handlerErrors = 0;   // handler errors logged during the run
    int taps = 0;
};

// Lets the bot play the scene already loaded in `engine` until `attempts` level
// attempts have ended (or a generous frame limit passes).
AutoplayResult PlayAttempts(Engine& engine, int attempts);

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
                               int handlerErrors, unsigned seed);

}  // namespace sf::app

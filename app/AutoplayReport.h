#pragma once
// The autoplay report as it grows: each attempt is turned into its JSON text once, when
// it ends, and the file is written from those pieces. Rewriting the report after every
// attempt then costs one write of the text, not a fresh JSON tree of the whole run
// each time, whose churn of large blocks kept the heap growing over long runs.
//
//   { "seed", "attempts": [ { "level", "outcome", "kills", "headShots",
//     "propsDestroyed", "hostagesSaved", "money", "health", "hitsTaken", "gameSeconds",
//     "boss", "cameraBlockedFrames", "shotsFired", "weaponsHeld", "contentEvents",
//     "residentKb", "objects" },
//     ... ], "won", "handlerErrors", "frameMs": { "median", "p99", "max" } }
#include <string>

#include "app/Headless.h"

namespace sf::app {

struct AttemptRecord;

class AutoplayReport {
public:
    explicit AutoplayReport(unsigned seed) : seed_(seed) {}

    void Add(const AttemptRecord& attempt);
    size_t attempts() const { return count_; }

    // The whole report.
    std::string Text(const FrameTimes& frames, long long handlerErrors) const;
    // Written beside `path` and renamed over it, so a reader (or a kill) never meets a
    // half-written file (see WriteOutputFile); false, with `error`, when that fails.
    bool WriteTo(const std::string& path, const FrameTimes& frames, long long handlerErrors, std::string& error) const;

private:
    std::string Head() const;
    std::string Tail(const FrameTimes& frames, long long handlerErrors) const;

    unsigned seed_;
    std::string body_;  // the attempts' texts, comma-separated
    size_t count_ = 0;
    int won_ = 0;
};

}  // namespace sf::app

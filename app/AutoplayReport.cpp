/*
 * Assembles the report as text from three pieces: a head with the seed, a body that grows by one
 * dumped object per attempt, and a tail made from the totals when the report is asked for. Adding
 * an attempt touches only the body and the two counters. Reading or writing joins the pieces and
 * changes nothing, so it can happen after any attempt, or before the first, and still gives a
 * complete JSON document.
 */
#include "app/AutoplayReport.h"

#include "platform/OutputFile.h"

#include <cmath>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"

namespace sf::app {

void AutoplayReport::Add(const AttemptRecord& a) {
    // Game time is kept to the millisecond: 12.34567 becomes 12345.67, rounds to 12346 and is
    // stored as 12.346.
    nlohmann::json entry = {{"level", a.level},
                            {"outcome", a.outcome},
                            {"kills", a.kills},
                            {"headShots", a.headShots},
                            {"propsDestroyed", a.propsDestroyed},
                            {"hostagesSaved", a.hostagesSaved},
                            {"money", a.money},
                            {"health", a.health},
                            {"hitsTaken", a.hitsTaken},
                            {"gameSeconds", std::round(a.gameSeconds * 1000) / 1000},
                            {"boss", a.boss},
                            {"cameraBlockedFrames", a.cameraBlockedFrames},
                            {"shotsFired", a.shotsFired},
                            {"weaponsHeld", a.weaponsHeld},
                            {"contentEvents", a.contentEvents},
                            {"residentKb", a.residentKb},
                            {"objects", a.objects}};
    // The separator goes before the entry, so the body never ends in a comma. This needs count_ as
    // it was before this attempt.
    body_ += count_ == 0 ? "\n    " : ",\n    ";
    body_ += entry.dump();
    ++count_;
    won_ += a.outcome == "won";
}

std::string AutoplayReport::Head() const { return "{\n  \"seed\": " + std::to_string(seed_) + ",\n  \"attempts\": ["; }

std::string AutoplayReport::Tail(const FrameTimes& frames, long long handlerErrors) const {
    nlohmann::json times = {{"median", frames.median}, {"p99", frames.p99}, {"max", frames.max}};
    // With no attempts the bracket closes at once as "[]"; otherwise it gets its own line.
    return std::string(count_ ? "\n  ]" : "]") + ",\n  \"won\": " + std::to_string(won_) +
           ",\n  \"handlerErrors\": " + std::to_string(handlerErrors) + ",\n  \"frameMs\": " + times.dump() + "\n}\n";
}

std::string AutoplayReport::Text(const FrameTimes& frames, long long handlerErrors) const {
    return Head() + body_ + Tail(frames, handlerErrors);
}

bool AutoplayReport::WriteTo(const std::string& path, const FrameTimes& frames, long long handlerErrors,
                             std::string& error) const {
    return WriteOutputFile(path, Head() + body_ + Tail(frames, handlerErrors), error);
}

}  // namespace sf::app

#pragma once
// An authored keyframe clip: a length, a loop flag, curves for the animated object
// and its descendants, and events that call component operations by name at given
// times. A clip is read once from JSON and shared by every object that plays it;
// nothing in it refers to a particular object, so binding it to one is the
// player's work (AnimationBindings).
//
// The file format (assets/animations/<name>.clip.json):
//   { "name": "ScreenClose",           // optional: the file name before its first dot
//     "length": 1.0, "loop": false,
//     "curves": [ { "path": "Panel", "property": "position",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, -4, 0] } ] },
//                 { "property": "material._EmissionColor", "keys": [ { "time": 0, "value": "#ff0000" } ] } ],
//     "events": [ { "time": 0.5, "function": "HideWeapon" },
//                 { "time": 0.7, "function": "PlaySound", "intParameter": 1 } ] }
// Properties: "position", "scale" ([x, y, z], local), "rotation" (Euler degrees,
// local), "active" (true/false), "alpha" (number), "material.<name>" (colour).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Assets.h"
#include "platform/animation/AnimationCurve.h"

namespace sf {

class AssetJsonReader;

struct ClipEvent {
    float time = 0;
    std::string function;  // the operation called on the animated object's components
    int intParameter = 0;  // handed to operations that take a number (PlaySound(1))
};

class AnimationClip {
public:
    // Reads a parsed clip document; `file` names errors ("assets/animations/run.clip.json").
    // Null on error, with every mistake added to `errors`, each naming the file and JSON path.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& doc, const std::string& file,
                                                   ContentErrors& errors);
    static std::shared_ptr<AnimationClip> FromText(const std::string& text, const std::string& file,
                                                   ContentErrors& errors);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<AnimationCurve>& curves() const { return curves_; }
    const std::vector<ClipEvent>& events() const { return events_; }

    // Where a play that has run `time` seconds of clip time is inside the clip.
    float SampleTime(double time, bool looping) const;

    // Calls f(event) for each event passed while play moves from `from` to `to`
    // seconds of clip time (from <= to, counted from the start of play, so a loop
    // passes an event once per lap). The span includes `from` and excludes `to`,
    // except that a play that does not loop includes the clip's end once. Stops
    // early when f returns false. Returns whether it ran to the end.
    template <class F>
    bool ForEachEventBetween(double from, double to, bool looping, F&& f) const;

private:
    bool ReadCurves(AssetJsonReader& r, const nlohmann::json& doc);
    bool ReadCurve(AssetJsonReader& r, const nlohmann::json& j, const std::string& path);
    bool ReadKey(AssetJsonReader& r, const nlohmann::json& j, const std::string& path, AnimationCurve& curve);
    bool ReadEvents(AssetJsonReader& r, const nlohmann::json& doc);

    std::string name_;
    float length_ = 1;
    bool loop_ = false;
    std::vector<AnimationCurve> curves_;
    std::vector<ClipEvent> events_;  // by time
};

template <>
struct AssetTraits<AnimationClip> {
    static const char* Kind() { return "animation clip"; }
    static std::shared_ptr<AnimationClip> Load(const std::string& path, ContentErrors& errors);
};

template <class F>
bool AnimationClip::ForEachEventBetween(double from, double to, bool looping, F&& f) const {
    if (events_.empty() || to < from) return true;
    const double len = length_;
    if (!looping) {
        if (from >= len) return true;
        for (const ClipEvent& e : events_)
            if (e.time >= from && (e.time < to || (to >= len && e.time <= len)))
                if (!f(e)) return false;
        return true;
    }
    // A clip far shorter than a frame could loop many times in one step: every lap
    // counts, but a runaway span is cut.
    constexpr double kMaxLaps = 1000;
    to = std::min(to, from + kMaxLaps * len);
    for (double lap = std::floor(from / len) * len; lap < to; lap += len)
        for (const ClipEvent& e : events_) {
            double t = lap + e.time;
            if (t >= from && t < to && !f(e)) return false;
        }
    return true;
}

}  // namespace sf

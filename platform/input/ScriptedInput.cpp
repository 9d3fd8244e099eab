/*
 * Turns taps, added by code or parsed from JSON, into press and release events for numbered
 * synthetic fingers. A tap waits in pending_ under its press frame; Collect moves it to held_
 * under its release frame, then drops it and hands its slot back to freeSlots_. Loading checks a
 * whole script before adding from it. A second Collect for the same frame yields only taps added
 * in between.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/JsonReader.h"

namespace sf {
namespace {

using nlohmann::json;

std::string Shown(const json& j) { return j.dump(); }

// One entry of a script; fills `error` with "/i/key: ..." when it is not a tap.
bool ReadTap(const json& entry, size_t index, ScriptedTap& tap, std::string& error) {
    // Entries count from 0: a bad hold in the second one reads "/1/hold: ...".
    std::string at = "/";
    at += std::to_string(index);
    if (!entry.is_object()) {
        error = at + ": expected an object {\"frame\": N, \"x\": X, \"y\": Y}, got " + Shown(entry);
        return false;
    }
    // Unknown keys are refused before missing ones are looked for, so a misspelt "frme" is named
    // itself instead of showing up as a missing "frame".
    for (auto& [key, value] : entry.items())
        if (key != "frame" && key != "x" && key != "y" && key != "hold") {
            error = at + "/" + key + ": unknown field (known: frame, x, y, hold)";
            return false;
        }
    for (const char* key : {"frame", "x", "y"})
        if (!entry.contains(key)) {
            error = at + ": missing \"" + key + "\"";
            return false;
        }
    // at() throws on an absent key, so presence must be settled first: by the loop above for
    // "frame", by contains() for the optional "hold".
    auto positiveInt = [&](const char* key, int& out) {
        const json& v = entry.at(key);
        if (!JsonReader::Int(v, 1, INT32_MAX, out)) {
            error = at + "/" + key + ": expected a whole number from 1 up, got " + Shown(v);
            return false;
        }
        return true;
    };
    int frame = 0, hold = 1;
    if (!positiveInt("frame", frame)) return false;
    if (entry.contains("hold") && !positiveInt("hold", hold)) return false;
    Vec2 position;
    for (const char* key : {"x", "y"})
        if (!JsonReader::Float(entry.at(key), key[0] == 'x' ? position.x : position.y)) {
            error = at + "/" + key + ": expected a number of pixels, got " + Shown(entry.at(key));
            return false;
        }
    tap.frame = static_cast<unsigned long long>(frame);
    tap.holdFrames = hold;
    tap.position = position;
    return true;
}

}  // namespace

// A hold of 0 or less becomes 1, so a release falls in a later frame than its press.
void ScriptedInput::AddTap(unsigned long long frame, Vec2 position, int holdFrames) {
    // A multimap keeps taps of one frame in the order they were added.
    pending_.emplace(frame, ScriptedTap{frame, position, std::max(holdFrames, 1)});
}

bool ScriptedInput::LoadFile(const std::string& file, std::string& error) {
    json doc;
    ContentErrors errors;
    if (!JsonReader::ReadFile(file, doc, errors)) {
        error = errors.front().ToString();
        return false;
    }
    return LoadJson(doc, file, error);
}

bool ScriptedInput::LoadJson(const json& doc, const std::string& file, std::string& error) {
    if (!doc.is_array()) {
        error = file + ": expected an array of taps [{\"frame\": N, \"x\": X, \"y\": Y}, ...]";
        return false;
    }
    // Parsed aside: one bad entry returns before AddTap has touched pending_.
    std::vector<ScriptedTap> taps(doc.size());
    for (size_t i = 0; i < doc.size(); ++i)
        if (!ReadTap(doc[i], i, taps[i], error)) {
            std::string named = file;
            named += ": ";
            named += error;
            error = std::move(named);
            return false;
        }
    for (auto& tap : taps) AddTap(tap);
    return true;
}

// The lowest slot no held tap uses: every slot below nextSlot_ is held or free.
int ScriptedInput::TakeSlot() {
    // With 0, 1 and 2 handed out and 1 given back, the next tap takes 1 and the one after it 3.
    if (freeSlots_.empty()) return nextSlot_++;
    int slot = freeSlots_.top();
    freeSlots_.pop();
    return slot;
}

void ScriptedInput::Collect(unsigned long long frame, std::vector<Event>& out) {
    // Releases first, so a tap that lifts in the frame another goes down frees its slot.
    while (!held_.empty() && held_.begin()->first <= frame) {
        // `h` refers into the map, so the erase has to come last.
        const Held& h = held_.begin()->second;
        out.push_back({false, h.slot, h.position});
        freeSlots_.push(h.slot);
        held_.erase(held_.begin());
    }
    while (!pending_.empty() && pending_.begin()->first <= frame) {
        const ScriptedTap& tap = pending_.begin()->second;
        Held h{TakeSlot(), tap.position};
        // The hold counts from the frame asked about, not from tap.frame: a tap for frame 30 with
        // hold 20, first collected at 33, lifts at 53 and keeps its full length.
        held_.emplace(frame + static_cast<unsigned long long>(tap.holdFrames), h);
        out.push_back({true, h.slot, tap.position});
        pending_.erase(pending_.begin());
    }
}

void ScriptedInput::Clear() {
    pending_.clear();
    held_.clear();
    // Reset together with nextSlot_: a leftover free slot would be handed out a second time once
    // the count restarts at 0.
    freeSlots_ = {};
    nextSlot_ = 0;
}

}  // namespace sf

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
    std::string at = "/";
    at += std::to_string(index);
    if (!entry.is_object()) {
        error = at + ": expected an object {\"frame\": N, \"x\": X, \"y\": Y}, got " + Shown(entry);
        return false;
    }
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

void ScriptedInput::AddTap(unsigned long long frame, Vec2 position, int holdFrames) {
    ScriptedTap tap{frame, position, std::max(holdFrames, 1)};
    auto at = std::upper_bound(pending_.begin(), pending_.end(), tap,
                               [](const ScriptedTap& a, const ScriptedTap& b) { return a.frame < b.frame; });
    pending_.insert(at, tap);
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

int ScriptedInput::FreeSlot() const {
    for (int slot = 0;; ++slot)
        if (std::none_of(held_.begin(), held_.end(), [&](const Held& h) { return h.slot == slot; })) return slot;
}

void ScriptedInput::Collect(unsigned long long frame, std::vector<Event>& out) {
    // Releases first, so a tap that lifts in the frame another goes down frees its slot.
    for (size_t i = 0; i < held_.size();) {
        if (held_[i].releaseFrame <= frame) {
            out.push_back({false, held_[i].slot, held_[i].position});
            held_.erase(held_.begin() + long(i));
        } else {
            ++i;
        }
    }
    size_t due = 0;
    while (due < pending_.size() && pending_[due].frame <= frame) {
        const ScriptedTap& tap = pending_[due++];
        Held h{FreeSlot(), frame + static_cast<unsigned long long>(tap.holdFrames), tap.position};
        held_.push_back(h);
        out.push_back({true, h.slot, tap.position});
    }
    pending_.erase(pending_.begin(), pending_.begin() + long(due));
}

void ScriptedInput::Clear() {
    pending_.clear();
    held_.clear();
}

}  // namespace sf

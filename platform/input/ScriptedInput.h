#pragma once
// Taps for runs with no player: headless tests, recorded sessions and the autoplay
// bot. A tap is a finger that goes down at a screen point in a given frame and lifts
// `holdFrames` frames later (one by default: pressed in frame N, released in N + 1).
// Frames count as Time().frameCount does: the first frame is 1.
//
// A script file is a JSON array: [{"frame": 30, "x": 270, "y": 480}, {"frame": 90,
// "x": 100, "y": 200, "hold": 20}], points in pixels with the origin bottom left.
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"

namespace sf {

struct ScriptedTap {
    unsigned long long frame = 1;
    Vec2 position{0, 0};
    int holdFrames = 1;
};

class ScriptedInput {
public:
    // What a frame of the script does to one synthetic finger (`slot`).
    struct Event {
        bool press = true;  // false: release
        int slot = 0;
        Vec2 position{0, 0};
    };

    // Taps may be added in any order and at any time. A tap whose frame has already
    // passed goes down in the next frame the script is asked about. Adding, pressing
    // and releasing a tap each cost the same however many taps are waiting.
    void AddTap(unsigned long long frame, Vec2 position, int holdFrames = 1);
    void AddTap(const ScriptedTap& tap) { AddTap(tap.frame, tap.position, tap.holdFrames); }

    // Reads a script file (see above). On error returns false and says which file,
    // which entry and what is wrong; nothing is added.
    bool LoadFile(const std::string& file, std::string& error);
    bool LoadJson(const nlohmann::json& doc, const std::string& file, std::string& error);

    // The releases, then the presses, of `frame`, appended to `out`. Each tap gets the
    // lowest slot no held tap uses, so overlapping taps are separate fingers.
    void Collect(unsigned long long frame, std::vector<Event>& out);

    // Taps not yet pressed, and taps held down now.
    size_t pendingCount() const { return pending_.size(); }
    size_t heldCount() const { return held_.size(); }
    void Clear();

private:
    struct Held {
        int slot;
        Vec2 position;
    };
    int TakeSlot();

    // By frame, then in the order added: taps leave from the front in constant time.
    std::multimap<unsigned long long, ScriptedTap> pending_;
    std::multimap<unsigned long long, Held> held_;  // by release frame
    // Slots below nextSlot_ that no held tap uses, lowest on top.
    std::priority_queue<int, std::vector<int>, std::greater<int>> freeSlots_;
    int nextSlot_ = 0;
};

}  // namespace sf

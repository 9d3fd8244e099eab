#pragma once
// The freeze of a hit: for a few hundredths of a second of real time the game's clock
// nearly stops, then runs at the speed it had before, so a kill lands with weight even
// in slow motion. If something else changes the time scale meanwhile (the slow motion
// starting or ending), that change stands and the hit-stop leaves the clock alone.
#include "platform/Engine.h"

namespace sf {

class HitStop : public EngineSystem {
public:
    // Freezes the current engine's clock to `scale` of its speed for `seconds` of real
    // time. A second hit during a freeze lengthens it and keeps the speed it found.
    static void Start(float seconds, float scale = 0.05f);

    bool active() const { return active_; }
    void BeginFrame() override;

private:
    void Begin(float seconds, float scale);

    bool active_ = false;
    float found_ = 1;       // the time scale before the freeze
    float set_ = 1;         // what the freeze set it to
    double remaining_ = 0;  // real seconds
};

}  // namespace sf

#include "ui/HitStop.h"

#include <algorithm>

namespace sf {

void HitStop::Start(float seconds, float scale) {
    if (!Engine::Exists() || seconds <= 0) return;
    Engine& e = Engine::Get();
    HitStop* stop = e.FindSystem<HitStop>();
    if (!stop) stop = &e.AddSystem<HitStop>();
    stop->Begin(seconds, scale);
}

void HitStop::Begin(float seconds, float scale) {
    if (active_ && Time().timeScale == set_) {
        remaining_ = std::max(remaining_, double(seconds));
        return;
    }
    active_ = true;
    found_ = Time().timeScale;
    set_ = found_ * std::clamp(scale, 0.f, 1.f);
    Time().timeScale = set_;
    remaining_ = seconds;
}

// The frame's clock has been read by now: the freeze ends at the start of the frame
// after its time is up, so it lasts whole frames, at least one.
void HitStop::BeginFrame() {
    if (!active_) return;
    remaining_ -= Time().unscaledDeltaTime;
    if (remaining_ > 1e-6) return;
    active_ = false;
    if (Time().timeScale == set_) Time().timeScale = found_;
}

}  // namespace sf

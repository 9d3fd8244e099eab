/*
 * Keeps one countdown for the latest shot, which Start overwrites and Pass runs down to zero.
 */
#include "app/ShotFlightWait.h"

#include <algorithm>

namespace sf::app {

void ShotFlightWait::Start(const void* target, float distance, float speed, float margin, float lifeTime) {
    target_ = target;
    // The speed floor avoids dividing by zero; 30 units at 60 with margin 0.1 waits 0.6, unless
    // lifeTime is shorter.
    left_ = std::min(std::max(distance, 0.f) / std::max(speed, 1e-3f) + margin, lifeTime);
}

void ShotFlightWait::Pass(float gameSeconds) { left_ = std::max(left_ - std::max(gameSeconds, 0.f), 0.f); }

}  // namespace sf::app

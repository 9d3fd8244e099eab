#pragma once
// The bot's wait for its own shot: after a tap at a target it does not tap the same
// target again until the bullet has had time to reach it, since every tap spends a
// round of the magazine. The flight is counted in game time, the bullet's own clock:
// a shot fired at full speed just before a slow motion begins takes many more frames
// to arrive than it would have, and a wait counted in frames would fire a second
// round at a gunman the first is about to hit.
namespace sf::app {

class ShotFlightWait {
public:
    // A shot was fired at `target` (compared only), `distance` units away, by bullets
    // of `speed` units a second; the wait covers the flight and `margin` game seconds
    // for the hit to tell, at most the bullet's `lifeTime`.
    void Start(const void* target, float distance, float speed, float margin, float lifeTime);
    // Lets `gameSeconds` of game time pass (the frame's scaled time).
    void Pass(float gameSeconds);
    // True while a shot at `target` is still on its way.
    bool Waiting(const void* target) const { return target == target_ && left_ > 0; }
    float SecondsLeft() const { return left_; }

private:
    const void* target_ = nullptr;  // compared only
    float left_ = 0;                // game seconds until the shot has arrived
};

}  // namespace sf::app

#pragma once
// One finger on the screen as the game sees it in a frame: a small id that stays the
// same while the finger is down, where it is (pixels, origin bottom left), how far it
// moved since the last frame and what it is doing.
#include "platform/Math.h"

namespace sf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // The lowest id no other finger holds when this one went down; freed when it lifts.
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace sf

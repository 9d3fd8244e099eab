#pragma once
// The player character as enemy fire sees it: enemy bullets and the boss's rocket
// hit it through this, without knowing the Player class.
#include "platform/Math.h"

namespace sf {

class PlayerTarget {
public:
    virtual ~PlayerTarget() = default;
    // One enemy hit; `direction` is the shot's (zero for a blast).
    virtual void HitFromEnemy(Vec3 direction) = 0;
};

}  // namespace sf

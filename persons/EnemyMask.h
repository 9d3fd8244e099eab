#pragma once
// The faces an enemy can wear: hostile while it waits or fires, confused while its
// warning fills, and the face of the dead.
#include <cstdint>

#include "platform/Fields.h"

namespace sf {

enum class EnemyMask : int32_t {
    Aggressive = 0,
    Confusion = 1,
    Dead = 2,
    None = 3,
};
SF_ENUM_NAMES(EnemyMask, {0, "Aggressive"}, {1, "Confusion"}, {2, "Dead"}, {3, "None"})

}  // namespace sf

#pragma once
// How a force given to a rigid body turns into motion. Force and Acceleration act
// over the next physics step (Acceleration ignores the mass); Impulse and
// VelocityChange change the velocity at once (VelocityChange ignores the mass).
#include "platform/Fields.h"

namespace sf {

enum class ForceMode : int { Force, Acceleration, Impulse, VelocityChange };
SF_ENUM_NAMES(ForceMode, {0, "Force"}, {1, "Acceleration"}, {2, "Impulse"}, {3, "VelocityChange"})

}  // namespace sf

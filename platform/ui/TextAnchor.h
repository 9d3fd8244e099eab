#pragma once
// Where content sits inside a box: texts in their rect, children in a layout group.
#include "platform/Fields.h"

namespace sf::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
SF_ENUM_NAMES(TextAnchor, {0, "UpperLeft"}, {1, "UpperCenter"}, {2, "UpperRight"}, {3, "MiddleLeft"},
              {4, "MiddleCenter"}, {5, "MiddleRight"}, {6, "LowerLeft"}, {7, "LowerCenter"}, {8, "LowerRight"})

// 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAnchor a) { return float(int(a) % 3) * 0.5f; }
// Measured down from the top: 0 upper, 0.5 middle, 1 lower.
inline float FractionFromTop(TextAnchor a) { return float(int(a) / 3) * 0.5f; }

}  // namespace sf::ui

#pragma once
// A rectangle on the screen in pixels, origin at the bottom left (the engine's screen
// convention): where a widget was laid out, what a tap is tested against.
#include "platform/Math.h"

namespace sf::ui {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a tap on the border of two touching buttons hits one of them.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace sf::ui

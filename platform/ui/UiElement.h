#pragma once
// One entry of the interface's draw and hit list, rebuilt by each layout: a graphic
// (or a button with no graphic of its own) with where it was laid out and what the
// canvas groups above it say. The list is in draw order; hits are tested from its end.
#include "platform/ui/UiRect.h"

namespace sf {
class GameObject;
}

namespace sf::ui {

class Graphic;
class Button;

struct UiElement {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;  // null: a button's own rect
    Button* button = nullptr;
    UiRect rect;       // screen pixels
    Vec2 units{1, 1};  // screen pixels per canvas unit
    float alpha = 1;   // the canvas groups' alphas multiplied
    bool blocksRaycasts = true;

    // Whether taps stop on this entry.
    bool catchesTaps() const;
};

}  // namespace sf::ui

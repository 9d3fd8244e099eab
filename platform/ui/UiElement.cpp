/*
 * Canvas groups can veto taps; otherwise the graphic decides, or without one, the button's
 * presence.
 */
#include "platform/ui/UiElement.h"

#include "platform/ui/Graphic.h"

namespace sf::ui {

bool UiElement::catchesTaps() const {
    if (!blocksRaycasts) return false;
    return graphic ? graphic->raycastTarget : button != nullptr;
}

}  // namespace sf::ui

/*
 * Registers the component by type; the class itself is defined inline.
 */
#include "platform/ui/CanvasGroup.h"

namespace sf::ui {

SF_REGISTER_COMPONENT(CanvasGroup)

}  // namespace sf::ui

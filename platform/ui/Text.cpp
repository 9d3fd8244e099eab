#include "platform/ui/Text.h"

namespace sf::ui {

SF_REGISTER_COMPONENT(Text)

}  // namespace sf::ui

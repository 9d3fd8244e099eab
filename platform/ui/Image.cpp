#include "platform/ui/Image.h"

namespace sf::ui {

// NaN reads as empty, so a bad division in a timer never draws a full bar.
float Image::fillAmount() const { return fillAmount_ > 0 ? math::Clamp01(fillAmount_) : 0.f; }

SF_REGISTER_COMPONENT(Image)

}  // namespace sf::ui

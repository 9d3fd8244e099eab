/*
 * Reports graphics that come and go, and multiplies colour, tint and group alpha on request,
 * leaving the stored colour untouched.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/UiSystem.h"

namespace sf::ui {

void Graphic::OnEnable() { UiSystem::MarkDirtyIfPresent(); }

void Graphic::OnDisable() { UiSystem::MarkDirtyIfPresent(); }

// Replaces alpha along with the colour; other property names have no effect.
void Graphic::SetAnimatedColor(std::string_view property, Color c) {
    if (property == "_Color" || property == "color") color = c;
}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * groupAlpha};
}

}  // namespace sf::ui

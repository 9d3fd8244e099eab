/*
 * Derives a button's look from its own switch, the canvas groups above it and the pressed flag.
 */
#include "platform/ui/Button.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace sf::ui {

// Clears the flag so that a button disabled while held does not come back looking pressed.
void Button::OnDisable() {
    pressed_ = false;
    UiSystem::MarkDirtyIfPresent();
}

bool Button::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the button's own object, so a group there counts too.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        auto* group = t->gameObject().GetComponent<CanvasGroup>();
        if (group && group->enabled() && !group->interactable) return false;
    }
    return true;
}

Graphic* Button::tintTarget() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

Color Button::CurrentTint() const {
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

SF_REGISTER_COMPONENT(Button)

}  // namespace sf::ui

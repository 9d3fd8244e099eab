#pragma once
// A widget that does something when tapped. Its onClick runs when a press that began
// on it is released on it, in the frame of the release, before that frame's
// per-frame steps (the interface handles presses right after input, see UiSystem).
// It is hit through the graphics on its object and below it, or through its own
// rect when its object has no graphic.
//
// While not interactable (or under a canvas group that is not), it still catches
// taps, so they do not fall through to what is behind it, but nothing fires. Its
// target graphic (by default the graphic on its object) is tinted by the state:
// normal, pressed while a pointer that pressed it is over it, disabled.
#include "platform/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvent.h"

namespace sf::ui {

class Button : public Component {
    SF_COMPONENT(Button)
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    UiEvent onClick;

    template <class V>
    void Visit(V& v) {
        v("interactable", interactable);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("onClick", onClick.bindings);
    }

    void OnDisable() override;

    // Interactable here and in every enabled canvas group above.
    bool IsInteractable() const;
    // Runs onClick now, as a completed tap would.
    void Click() { onClick.Invoke(this); }

    // A pointer that pressed this button is over it now (set by the event system).
    bool isPressed() const { return pressed_; }
    void SetPressed(bool pressed) { pressed_ = pressed; }
    // The graphic to tint, and the tint for the current state.
    Graphic* tintTarget() const;
    Color CurrentTint() const;

private:
    bool pressed_ = false;
};

}  // namespace sf::ui

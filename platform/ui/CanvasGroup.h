#pragma once
// Fades and switches a whole branch of widgets at once: its alpha multiplies every
// graphic below it, interactable off makes the buttons below ignore presses, and
// blocksRaycasts off lets taps pass through the branch as if it were not there.
// Groups nest: alphas multiply, switches combine.
#include "platform/Component.h"
#include "platform/animation/AnimatedProperties.h"

namespace sf::ui {

class CanvasGroup : public Component, public IAnimatedAlpha {
    SF_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    template <class V>
    void Visit(V& v) {
        v("alpha", alpha);
        v("interactable", interactable);
        v("blocksRaycasts", blocksRaycasts);
    }

    void SetAnimatedAlpha(float a) override { alpha = a; }
    bool FadesBranch() const override { return true; }
};

}  // namespace sf::ui

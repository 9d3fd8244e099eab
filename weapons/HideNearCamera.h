#pragma once
// Keeps a loose thing out of the picture when it comes to the eye: a board of a broken
// crate, a gun thrown off by a falling gunman. Within kNearRange of the main camera its
// renderers are not drawn, so a piece bouncing at the lens never covers half the
// screen; further off it is drawn again.
#include "platform/Component.h"

namespace sf {

class HideNearCamera : public Component {
    SF_COMPONENT(HideNearCamera)
public:
    static constexpr float kNearRange = 1.2f;  // world units from the camera

    // The rule itself, for a component that keeps a loose piece of its own (Debris).
    static void Apply(Component& loose);
    // Puts a thing that has just come loose under the rule, once.
    static void Keep(GameObject& loose);

    void LateUpdate() override { Apply(*this); }
};

}  // namespace sf

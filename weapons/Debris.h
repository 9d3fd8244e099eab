#pragma once
// A loose piece of a broken prop (a crate's board). Left to itself a piece can stop in
// mid-air: a body that goes to sleep before it lands, or one held by nothing after its
// support broke. Once a piece has stopped it must be lying on something: if nothing
// is under it, it is woken to fall, and if it is still unsupported it shrinks away and
// is gone, all within kSettleSeconds of stopping. A piece within kNearRange of the
// camera is not drawn, so a board bouncing at the eye never covers the view.
#include "platform/Component.h"
#include "weapons/HideNearCamera.h"

namespace sf {

class Rigidbody;

class Debris : public Component {
    SF_COMPONENT(Debris)
public:
    static constexpr float kSettleSeconds = 2;  // from stopping to at rest or gone
    static constexpr float kNearRange = HideNearCamera::kNearRange;

    // True while the piece lies on something (a collider of another object under it).
    bool Supported() const;
    bool Fading() const { return fadeAge_ >= 0; }

    void Start() override;
    void Update() override;

private:
    void Fade(float dt);

    Rigidbody* body_ = nullptr;
    Vec3 scale_{1, 1, 1};
    float still_ = 0;     // game seconds stopped
    float fadeAge_ = -1;  // game seconds into the fade, -1 before it
    bool woken_ = false;
};

}  // namespace sf

#pragma once
// A hazard (a press, a falling block, a pit): whatever touches it, by entering its
// volume or by bumping into it, is struck as by a bullet. A breakable prop breaks;
// a person's hit box takes a blow along the hazard's own downward axis. The player's
// colliders are neither and pass unharmed.
#include "platform/Component.h"

namespace sf {

class DeathCollider : public Component {
    SF_COMPONENT(DeathCollider)
public:
    // Breaks `other`'s prop and strikes its hit box, whichever of the two it carries
    // (both when it carries both).
    void DeathEnable(Collider& other);

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace sf

#pragma once
// A person of the busy level: a root that turns towards the player every frame, with
// eleven kinematic box limbs below it (from bench/busy_level/person.json), pinned
// together by point joints that stay unlinked while both limbs are kinematic. When it
// dies its limbs become dynamic where they stand, the pins link, and each limb is
// kicked away from the player: a ragdoll, which the level frees later.
#include "platform/Component.h"

namespace sf::busy {

class BusyPerson : public Component {
    SF_COMPONENT(BusyPerson)
public:
    int slot = 0;
    int generation = 0;
    int deathFrame = -1;  // -1 while alive
    int bornFrame = 0;

    template <class V>
    void Visit(V& v) {
        v("slot", slot);
        v("generation", generation);
    }

    void Update() override;
    bool alive() const { return deathFrame < 0; }
    // Limbs dynamic (the pins link at once), kicked with `kick` (a velocity change).
    void Die(int frame, Vec3 kick);
    // Mean height of the limbs' centres.
    float MeanLimbHeight() const;
};

}  // namespace sf::busy

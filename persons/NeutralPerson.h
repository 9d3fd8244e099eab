#pragma once
// A hostage or bystander: an unarmed person who must not be hurt. It does nothing on
// its own. The first blow from any source (the player's shot or punch, an enemy's
// bullet, a blast, a death volume) kills it, takes it off the level's saved
// hostages and loses the level at once; later blows only push the limp limbs.
// Its object carries the tag "NeutralPerson", which is how the level finds and
// counts it.
#include "persons/BasePerson.h"

namespace sf {

class NeutralPerson : public BasePerson {
    SF_COMPONENT(NeutralPerson)
public:
    void Damaged(Rigidbody* targetBody, Vec3 damageDir, bool isCritical) override;
    bool IsDead() const { return dead; }

    void Start() override;

private:
    void Dead();

    bool dead = false;  // set by the first blow, never reset
};

}  // namespace sf

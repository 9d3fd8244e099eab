#pragma once
// The sniper rifle: one bullet straight at the aimed point that flies on through
// whatever it hits, so one shot can strike several targets in a line.
#include "weapons/BaseWeapon.h"

namespace sf {

class RifleWeapon : public BaseWeapon {
    SF_COMPONENT(RifleWeapon)
public:
    RifleWeapon() : BaseWeapon(0.12f) {}

    int GetWeaponAnimationNum() const override { return 3; }
    void Shoot(Vec3 shootPoint) override;
};

}  // namespace sf

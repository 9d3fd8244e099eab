#pragma once
// The rocket launcher: one projectile straight at the aimed point.
#include "weapons/BaseWeapon.h"

namespace sf {

class RpgWeapon : public BaseWeapon {
    SF_COMPONENT(RpgWeapon)
public:
    RpgWeapon() : BaseWeapon(0.f) {}

    int GetWeaponAnimationNum() const override { return 0; }
    void Shoot(Vec3 shootPoint) override;
};

}  // namespace sf

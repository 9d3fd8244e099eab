#pragma once
// The pistol: one bullet straight at the aimed point.
#include "weapons/BaseWeapon.h"

namespace sf {

class GunWeapon : public BaseWeapon {
    SF_COMPONENT(GunWeapon)
public:
    GunWeapon() : BaseWeapon(0.02f) {}

    int GetWeaponAnimationNum() const override { return 0; }
    void Shoot(Vec3 shootPoint) override;
};

}  // namespace sf

#pragma once
// The shotgun: four pellets, each aimed at the point moved by up to 0.05 in world x
// and y. The spread is a distance at the target, not an angle.
#include "weapons/BaseWeapon.h"

namespace sf {

class ShootGunWeapon : public BaseWeapon {
    SF_COMPONENT(ShootGunWeapon)
public:
    ShootGunWeapon() : BaseWeapon(0.05f) {}

    int GetWeaponAnimationNum() const override { return 1; }
    void Shoot(Vec3 shootPoint) override;
};

}  // namespace sf

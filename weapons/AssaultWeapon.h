#pragma once
// The assault rifle: a burst of three bullets 0.03 s apart, the first straight at the
// aimed point and the next two with a growing spray. Bursts of later taps run
// alongside one another.
#include "weapons/BaseWeapon.h"

namespace sf {

class AssaultWeapon : public BaseWeapon {
    SF_COMPONENT(AssaultWeapon)
public:
    AssaultWeapon() : BaseWeapon(0.07f) {}

    int GetWeaponAnimationNum() const override { return 2; }
    void Shoot(Vec3 shootPoint) override;

private:
    Routine ShotDelayed(Vec3 shootPoint);
};

}  // namespace sf

#pragma once
// The shotgun: four pellets, each aimed at the point moved by up to 0.05 in world x
// and y. The spread is a distance at the target, not an angle.
#include "weapons/BaseWeapon.h"

namespace sf {

class ShootGunWeapon : public BaseWeapon {
    SF_COMPONENT(ShootGunWeapon)
public:
    template <class V>
    void Visit(V& v) {
        BaseWeapon::Visit(v);
        v("_shotTimeDelay", _shotTimeDelay);
    }

    float ShotTimeDelay() const override { return _shotTimeDelay; }
    int GetWeaponAnimationNum() const override { return 1; }
    void Shoot(Vec3 shootPoint) override;

private:
    float _shotTimeDelay = 0.05f;  // set in the weapon's asset
};

}  // namespace sf

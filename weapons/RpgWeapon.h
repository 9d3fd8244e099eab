#pragma once
// The rocket launcher: one projectile straight at the aimed point.
#include "weapons/BaseWeapon.h"

namespace sf {

class RpgWeapon : public BaseWeapon {
    SF_COMPONENT(RpgWeapon)
public:
    template <class V>
    void Visit(V& v) {
        BaseWeapon::Visit(v);
        v("_shotTimeDelay", _shotTimeDelay);
    }

    float ShotTimeDelay() const override { return _shotTimeDelay; }
    int GetWeaponAnimationNum() const override { return 0; }
    void Shoot(Vec3 shootPoint) override;

private:
    float _shotTimeDelay = 0.f;  // set in the weapon's asset
};

}  // namespace sf

#pragma once
// The pistol: one bullet straight at the aimed point.
#include "weapons/BaseWeapon.h"

namespace sf {

class GunWeapon : public BaseWeapon {
    SF_COMPONENT(GunWeapon)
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
    float _shotTimeDelay = 0.02f;  // set in the weapon's asset
};

}  // namespace sf

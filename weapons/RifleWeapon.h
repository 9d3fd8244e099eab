#pragma once
// The sniper rifle: one bullet straight at the aimed point that flies on through
// whatever it hits, so one shot can strike several targets in a line.
#include "weapons/BaseWeapon.h"

namespace sf {

class RifleWeapon : public BaseWeapon {
    SF_COMPONENT(RifleWeapon)
public:
    template <class V>
    void Visit(V& v) {
        BaseWeapon::Visit(v);
        v("_shotTimeDelay", _shotTimeDelay);
    }

    float ShotTimeDelay() const override { return _shotTimeDelay; }
    int GetWeaponAnimationNum() const override { return 3; }
    void Shoot(Vec3 shootPoint) override;

private:
    float _shotTimeDelay = 0.12f;  // set in the weapon's asset
};

}  // namespace sf

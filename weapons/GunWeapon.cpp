/*
 * Runs the base class's shot, then creates a single bullet.
 */
#include "weapons/GunWeapon.h"

namespace sf {

SF_REGISTER_COMPONENT(GunWeapon)

void GunWeapon::Shoot(Vec3 shootPoint) {
    BaseWeapon::Shoot(shootPoint);
    InstantiateBullet(shootPoint);
}

}  // namespace sf

/*
 * Runs the base class's shot, then creates a single projectile.
 */
#include "weapons/RpgWeapon.h"

namespace sf {

SF_REGISTER_COMPONENT(RpgWeapon)

void RpgWeapon::Shoot(Vec3 shootPoint) {
    BaseWeapon::Shoot(shootPoint);
    InstantiateBullet(shootPoint);
}

}  // namespace sf

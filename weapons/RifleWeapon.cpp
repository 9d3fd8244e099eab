/*
 * Runs the base shot, creates one bullet and sets bulletPass on that bullet alone.
 */
#include "weapons/RifleWeapon.h"

#include "weapons/Bullet.h"

namespace sf {

SF_REGISTER_COMPONENT(RifleWeapon)

void RifleWeapon::Shoot(Vec3 shootPoint) {
    BaseWeapon::Shoot(shootPoint);
    GameObject* bullet = InstantiateBullet(shootPoint);
    bullet->RequireComponent<Bullet>().bulletPass = true;
}

}  // namespace sf

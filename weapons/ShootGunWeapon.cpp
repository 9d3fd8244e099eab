/*
 * Runs the base shot once for the whole burst, then creates each pellet with its own offset.
 */
#include "weapons/ShootGunWeapon.h"

#include "platform/Random.h"

namespace sf {

SF_REGISTER_COMPONENT(ShootGunWeapon)

namespace {
constexpr int kPellets = 4;
constexpr float kSpread = 0.05f;
}  // namespace

void ShootGunWeapon::Shoot(Vec3 shootPoint) {
    BaseWeapon::Shoot(shootPoint);
    for (int i = 0; i < kPellets; ++i) {
        const float x = Rng().Range(-kSpread, kSpread);
        const float y = Rng().Range(-kSpread, kSpread);
        // An aim at x = 1 gives pellets between 0.95 and 1.05.
        InstantiateBullet(shootPoint + Vec3(x, y, 0));
    }
}

}  // namespace sf

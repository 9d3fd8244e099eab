/*
 * Fires a three-bullet burst from a routine, so Shoot returns before the last two bullets leave.
 */
#include "weapons/AssaultWeapon.h"

namespace sf {

SF_REGISTER_COMPONENT(AssaultWeapon)

namespace {
constexpr float kBurstGap = 0.03f;
constexpr float kSprays[] = {0.f, 0.03f, 0.05f};
}  // namespace

void AssaultWeapon::Shoot(Vec3 shootPoint) {
    // One magazine round covers the burst, while each bullet takes one from the ammunition count.
    BaseWeapon::Shoot(shootPoint);
    StartRoutine(ShotDelayed(shootPoint));
}

Routine AssaultWeapon::ShotDelayed(Vec3 shootPoint) {
    ThrowBulletSprayed(shootPoint, kSprays[0]);
    co_await WaitForSeconds(kBurstGap);
    ThrowBulletSprayed(shootPoint, kSprays[1]);
    co_await WaitForSeconds(kBurstGap);
    ThrowBulletSprayed(shootPoint, kSprays[2]);
}

}  // namespace sf

#include "weapons/BaseWeapon.h"

#include "core/AmmoStore.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"

namespace sf {

void BaseWeapon::Awake() { shotsLeft = _magazineSize; }

void BaseWeapon::Start() {
    AmmoStore* store = AmmoStore::Current();
    if (heldByPlayer && store) _ammoCount = store->Load(_ammoCount);
}

// A shot spends one round of the magazine however many bullets it makes; a spent
// magazine still fires when asked (an enemy never asks CanShoot).
void BaseWeapon::Shoot(Vec3) {
    if (shotsLeft > 0) --shotsLeft;
    if (!_shotTime) StartRoutine(ShotTimer(ShotTimeDelay()));
}

void BaseWeapon::SetAmmoCount(int value) {
    _ammoCount = value;
    AmmoStore* store = AmmoStore::Current();
    if (heldByPlayer && store) store->Save(value);
}

Vec3 BaseWeapon::MuzzlePoint() const { return _fireEffect->transform().position(); }

// The template may be kept inactive: the bullet is turned before it wakes, so it
// starts its flight already facing the target.
GameObject* BaseWeapon::InstantiateBullet(Vec3 shootPoint) {
    SetAmmoCount(math::SaturatingAdd(AmmoCount(), -1));
    const Vec3 muzzle = MuzzlePoint();
    GameObject* bullet = Instantiate(*_bulletTemplate, muzzle, math::Identity());
    bullet->transform().SetRotation(math::LookRotation(shootPoint - muzzle));
    bullet->SetActive(true);
    BulletCreated.Invoke();
    _fireAudio->PlayOneShot(_fireAudio->clip);
    _fireEffect->Play();
    return bullet;
}

// The offset is added to the unit direction without normalising again, so the
// spray is a fixed size in world x and y whatever the distance to the target.
GameObject* BaseWeapon::ThrowBulletSprayed(Vec3 shootPoint, float spraySize) {
    GameObject* bullet = InstantiateBullet(shootPoint);
    const Vec3 d = math::Normalized(shootPoint - MuzzlePoint());
    const float a = Rng().Range(-spraySize, spraySize);
    const float b = Rng().Range(-spraySize, spraySize);
    bullet->transform().SetRotation(math::LookRotation(d + Vec3(a, b, 0)));
    return bullet;
}

Routine BaseWeapon::ShotTimer(float time) {
    _shotTime = true;
    co_await WaitForSeconds(time);
    _shotTime = false;
}

}  // namespace sf

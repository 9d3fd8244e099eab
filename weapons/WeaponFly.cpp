#include "weapons/WeaponFly.h"

#include "core/GameConstants.h"
#include "core/HitBox.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/SweptRay.h"

namespace sf {

SF_REGISTER_COMPONENT(WeaponFly)

namespace {
constexpr float kAimLift = 0.1f;
constexpr Vec3 kSpin{100, 1, 1};
constexpr float kLookAhead = 0.5f;
}  // namespace

void WeaponFly::WeaponThrow(Vec3 toPoint) {
    flyDir = toPoint + math::Up * kAimLift - transform().position();
    impact = false;
    lookFrom = transform().position();
    flightTime = 0;
    weaponBody->isKinematic = false;
    weaponBody->interpolation = RigidbodyInterpolation::Interpolate;
    weaponBody->AddForce(math::Normalized(flyDir) * speed, ForceMode::Impulse);
    weaponBody->AddTorque(kSpin, ForceMode::Impulse);
}

// The sound follows the time scale even while the weapon is held.
void WeaponFly::Update() {
    if (!impact) Fly();
    audioS->pitch = Time().timeScale;
}

void WeaponFly::Fly() {
    CheckContact();
    if (impact) return;
    flightTime += Time().deltaTime;
    if (flightTime >= lifeTime) Destroy(&gameObject());
}

// The ray keeps the throw's direction however the weapon spins and falls; only the
// first contact counts.
void WeaponFly::CheckContact() {
    RaycastHit hit;
    const Vec3 from = lookFrom;
    lookFrom = transform().position();
    if (!SweptRay::Cast(from, lookFrom, flyDir, kLookAhead, hit)) return;
    impact = true;
    weaponCollider->SetEnabled(true);
    if (hit.collider->CompareTag(Tags::HitBox)) {
        hit.collider->gameObject().RequireComponent<HitBox>().BulletImpact(hit.collider->attachedRigidbody(),
                                                                             transform().forward());
        audioS->clip = bodyHitSound;
        Log::Write("WeaponHolder hit enemy");
    } else {
        audioS->clip = wallHitSound;
        Log::Write("WeaponHolder hit something");
    }
    audioS->Play();
}

}  // namespace sf

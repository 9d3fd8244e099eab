#include "weapons/WeaponFly.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/HitTarget.h"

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
    weaponBody->isKinematic = false;
    weaponBody->interpolation = RigidbodyInterpolation::Interpolate;
    weaponBody->AddForce(math::Normalized(flyDir) * speed, ForceMode::Impulse);
    weaponBody->AddTorque(kSpin, ForceMode::Impulse);
}

// The sound follows the time scale even while the weapon is held.
void WeaponFly::Update() {
    if (!impact) CheckContact();
    audioS->pitch = Time().timeScale;
}

// The ray keeps the throw's direction however the weapon spins and falls; only the
// first contact counts.
void WeaponFly::CheckContact() {
    RaycastHit hit;
    if (!Physics().Raycast(transform().position(), flyDir, hit, kLookAhead)) return;
    impact = true;
    weaponCollider->SetEnabled(true);
    if (hit.collider->CompareTag("HitBox")) {
        hit.collider->gameObject().RequireComponent<HitTarget>().BulletImpact(hit.collider->attachedRigidbody(),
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

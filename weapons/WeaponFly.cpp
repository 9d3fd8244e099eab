#include "weapons/WeaponFly.h"

#include "core/GameConstants.h"
#include "core/HitBox.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/HideNearCamera.h"
#include "weapons/SweptRay.h"

namespace sf {

SF_REGISTER_COMPONENT(WeaponFly)

namespace {
constexpr Vec3 kSpin{100, 1, 1};
constexpr float kLookAhead = 0.5f;
constexpr float kPastAim = 0.5f;  // the straight flight goes this far past the aimed point
}  // namespace

void WeaponFly::WeaponThrow(Vec3 toPoint) {
    // Straight at the point: the lift a falling throw needed would now carry it over a head.
    flyDir = toPoint - transform().position();
    impact = false;
    lookFrom = transform().position();
    flightTime = 0;
    weaponBody->isKinematic = false;
    // It flies straight to where the finger was: falling on the way, a throw at an
    // enemy a few steps off went under it into the floor. It drops once it strikes, or
    // once past that point, so a miss does not sail on into a hostage further off.
    weaponBody->useGravity = false;
    throwFrom = transform().position();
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
    if (!weaponBody->useGravity && math::Distance(transform().position(), throwFrom) > glm::length(flyDir) + kPastAim)
        weaponBody->useGravity = true;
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
    weaponBody->useGravity = true;
    // Loose from here on, and solid: a blast or a push can send it back at the lens,
    // where it must not cover the view. In flight it stays drawn, leaving the hand.
    HideNearCamera::Keep(gameObject());
    if (HitBox* box = StruckBox(*hit.collider, hit.point)) {
        // Through armour the blow lands on the wearer's box nearest it, and pushes that box's body.
        auto* boxPart = dynamic_cast<Component*>(box);
        Rigidbody* body = hit.collider->CompareTag(Tags::HitBox) ? hit.collider->attachedRigidbody()
                          : boxPart                              ? boxPart->GetComponent<Rigidbody>()
                                                                 : nullptr;
        box->BulletImpact(body, transform().forward());
        audioS->clip = bodyHitSound;
        Log::Write("WeaponHolder hit enemy");
    } else {
        audioS->clip = wallHitSound;
        Log::Write("WeaponHolder hit something");
    }
    audioS->Play();
}

// A hit box, or the armour a person wears (a helmet, a vest, a shield stops a bullet
// but not a weapon thrown at its wearer): then the wearer's box nearest the contact.
// The wearer is the first object above the armour that its own hit boxes name as
// their person.
HitBox* WeaponFly::StruckBox(Collider& collider, Vec3 at) {
    if (collider.CompareTag(Tags::HitBox)) return &collider.gameObject().RequireComponent<HitBox>();
    for (Transform* up = collider.transform().parent(); up; up = up->parent()) {
        HitBox* nearest = nullptr;
        float nearestDistance = 0;
        for (HitBox* box : up->gameObject().GetComponentsInChildren<HitBox>()) {
            Component* person = box->Person();
            if (!person || &person->gameObject() != &up->gameObject()) continue;
            const float d = math::Distance(dynamic_cast<Component*>(box)->transform().position(), at);
            if (!nearest || d < nearestDistance) {
                nearest = box;
                nearestDistance = d;
            }
        }
        if (nearest) return nearest;
    }
    return nullptr;
}

}  // namespace sf

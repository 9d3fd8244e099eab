#include "weapons/Bullet.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/HitBox.h"
#include "core/PlayerTarget.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "weapons/BossRocket.h"
#include "weapons/Destructable.h"
#include "weapons/SweptRay.h"

namespace sf {

SF_REGISTER_COMPONENT(Bullet)

namespace {
constexpr float kLookAhead = 1.2f;
constexpr float kInside = 1e-3f;  // past a surface, into the collider just hit
constexpr int kMaxSkips = 8;      // limbs of one passed person a look may step over
}  // namespace

// An expired bullet still finishes this frame's flight: destruction takes effect at
// the end of the frame.
void Bullet::Update() {
    if (impact) return;
    if (lifeTime < 0) Destroy(&gameObject());
    if (!sweepHeld) sweepFrom = transform().position();
    transform().Translate(transform().forward() * (speed * Time().deltaTime));
    if (checkCollision) CheckHit();
    lifeTime -= Time().deltaTime;
}

// The ray covers the whole way flown since the last look, so a long frame cannot
// carry the bullet past a head. A passing bullet's next look starts just inside what
// it hit (a ray leaves the collider it starts in behind) and spans the frames it did
// not look, so nothing behind the first body is skipped either.
void Bullet::CheckHit() {
    RaycastHit hit;
    const Vec3 forward = transform().forward();
    sweepHeld = false;
    if (!Look(forward, hit)) return;
    if (bulletPass) {
        sweepFrom = hit.point + forward * kInside;
        sweepHeld = true;
        passedPerson = PersonOf(*hit.collider);
    } else {
        impact = true;
        transform().SetPosition(hit.point);
        speed = 0;
        rend->SetEnabled(false);
    }
    const bool body = Dispatch(*hit.collider);
    StartRoutine(WaitDestroy(body));
}

// A passing bullet leaves behind the person it went through: their limbs swing about
// once they go limp (and a hit-stop can hold the bullet inside them for a frame), and
// meeting the same body again would be a second blow from one shot.
bool Bullet::Look(Vec3 forward, RaycastHit& hit) {
    Vec3 from = sweepFrom;
    const Vec3 to = transform().position();
    for (int skipped = 0; skipped <= kMaxSkips; ++skipped) {
        const float beyond = glm::dot(from - to, forward);  // > 0 once past the new position
        const float lookAhead = kLookAhead - std::max(beyond, 0.f);
        if (lookAhead <= 0) return false;
        if (!SweptRay::Cast(from, beyond > 0 ? from : to, forward, lookAhead, hit)) return false;
        Component* person = PersonOf(*hit.collider);
        if (!person || person != passedPerson.get()) return true;
        from = hit.point + forward * kInside;
    }
    return false;
}

Component* Bullet::PersonOf(Collider& collider) {
    HitBox* box = collider.gameObject().GetComponent<HitBox>();
    return box ? box->Person() : nullptr;
}

bool Bullet::Dispatch(Collider& collider) {
    GameObject& target = collider.gameObject();
    if (target.CompareTag(Tags::HitBox)) {
        target.RequireComponent<HitBox>().BulletImpact(collider.attachedRigidbody(), transform().forward());
        audioS->clip = bodyHitSound;
        return true;
    }
    if (target.CompareTag(Tags::Player)) {
        target.RequireComponent<PlayerTarget>().HitFromEnemy(transform().forward());
        return true;
    }
    if (target.CompareTag(Tags::Item)) {
        target.RequireComponent<Destructable>().Destruct();
        return false;
    }
    if (target.CompareTag(Tags::Rocket)) {
        target.RequireComponent<BossRocket>().Explode();
        return false;
    }
    audioS->clip = wallHitSound;
    return false;
}

// Two frames without look-ahead let a passing bullet leave behind what it just hit.
Routine Bullet::WaitDestroy(bool shootInBody) {
    (shootInBody ? collideEffectBody : collideEffectObstacle)->gameObject().SetActive(true);
    checkCollision = false;
    co_await WaitForEndOfFrame();
    co_await WaitForEndOfFrame();
    checkCollision = true;
    co_await WaitForSeconds(1);
    if (!bulletPass) Destroy(&gameObject());
}

}  // namespace sf

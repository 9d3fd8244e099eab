#include "weapons/Bullet.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"
#include "weapons/BossRocket.h"
#include "weapons/Destructable.h"
#include "weapons/HitTarget.h"
#include "weapons/SweptRay.h"

namespace sf {

SF_REGISTER_COMPONENT(Bullet)

namespace {
constexpr float kLookAhead = 1.2f;
constexpr float kInside = 1e-3f;  // past a surface, into the collider just hit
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
    if (!SweptRay::Cast(sweepFrom, transform().position(), forward, kLookAhead, hit)) return;
    if (bulletPass) {
        sweepFrom = hit.point + forward * kInside;
        sweepHeld = true;
    } else {
        impact = true;
        transform().SetPosition(hit.point);
        speed = 0;
        rend->SetEnabled(false);
    }
    const bool body = Dispatch(*hit.collider);
    StartRoutine(WaitDestroy(body));
}

bool Bullet::Dispatch(Collider& collider) {
    GameObject& target = collider.gameObject();
    if (target.CompareTag("HitBox")) {
        target.RequireComponent<HitTarget>().BulletImpact(collider.attachedRigidbody(), transform().forward());
        audioS->clip = bodyHitSound;
        return true;
    }
    if (target.CompareTag("Player")) {
        target.RequireComponent<Player>().HitFromEnemy(transform().forward());
        return true;
    }
    if (target.CompareTag("Item")) {
        target.RequireComponent<Destructable>().Destruct();
        return false;
    }
    if (target.CompareTag("Rocket")) {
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

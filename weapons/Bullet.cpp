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

namespace sf {

SF_REGISTER_COMPONENT(Bullet)

namespace {
constexpr float kLookAhead = 1.2f;
}  // namespace

// An expired bullet still finishes this frame's flight: destruction takes effect at
// the end of the frame.
void Bullet::Update() {
    if (impact) return;
    if (lifeTime < 0) Destroy(&gameObject());
    transform().Translate(transform().forward() * (speed * Time().deltaTime));
    if (checkCollision) CheckHit();
    lifeTime -= Time().deltaTime;
}

void Bullet::CheckHit() {
    RaycastHit hit;
    if (!Physics().Raycast(transform().position(), transform().forward(), hit, kLookAhead)) return;
    if (!bulletPass) {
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

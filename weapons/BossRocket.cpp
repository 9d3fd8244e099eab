#include "weapons/BossRocket.h"

#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/Player.h"

namespace sf {

SF_REGISTER_COMPONENT(BossRocket)

namespace {
constexpr float kAimLift = 1.5f;
constexpr float kTurnRate = 3;
constexpr float kReach = 2;
constexpr float kLookAhead = 0.25f;
constexpr float kSpeed = 6;
}  // namespace

void BossRocket::Start() { player = FindWithTag("Player"); }

void BossRocket::Explode() {
    Instantiate(*explosionTemplate, transform().position(), math::Identity());
    Destroy(&gameObject());
}

void BossRocket::Update() {
    const float dt = Time().deltaTime;
    if (timer <= 0) Home(dt);
    transform().Translate(transform().forward() * (kSpeed * dt));
    timer -= dt;
}

// An explosion takes effect at the end of the frame, so the steps after one still run.
void BossRocket::Home(float dt) {
    Transform& t = transform();
    const Vec3 target = player->transform().position();
    const Quat wanted = math::LookRotation(target - t.position() + math::Up * kAimLift);
    t.SetRotation(math::Lerp(t.rotation(), wanted, kTurnRate * dt));
    if (math::Distance(t.position(), target) <= kReach) {
        Explode();
        HitPlayer();
    }
    RaycastHit hit;
    if (Physics().Raycast(t.position(), t.forward(), hit, kLookAhead)) {
        if (hit.collider->CompareTag("Player")) HitPlayer();
        Explode();
    }
}

void BossRocket::HitPlayer() { player->RequireComponent<Player>().HitFromEnemy(Vec3(0)); }

}  // namespace sf

#include "weapons/BossRocket.h"

#include "core/GameConstants.h"
#include "core/PlayerTarget.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "weapons/SweptRay.h"

namespace sf {

SF_REGISTER_COMPONENT(BossRocket)

namespace {
constexpr float kAimLift = 1.5f;
constexpr float kTurnRate = 3;
constexpr float kReach = 2;
constexpr float kLookAhead = 0.25f;
constexpr float kSpeed = 6;
}  // namespace

void BossRocket::Start() {
    player = FindWithTag(Tags::Player);
    lastPosition = transform().position();
}

// The effect belongs where the rocket did (the level), so it goes with the level.
void BossRocket::Explode() {
    if (exploded) return;
    exploded = true;
    Instantiate(*explosionTemplate, transform().position(), math::Identity(), transform().parent());
    Destroy(&gameObject());
}

// The homing checks look back over the last frame's move, so a long frame cannot
// carry the rocket through a wall or past the player.
void BossRocket::Update() {
    if (exploded) return;
    const float dt = Time().deltaTime;
    if (timer <= 0) Home(dt, lastPosition);
    lastPosition = transform().position();
    transform().Translate(transform().forward() * (kSpeed * dt));
    timer -= dt;
}

void BossRocket::Home(float dt, Vec3 from) {
    Transform& t = transform();
    const Vec3 target = player->transform().position();
    const Quat wanted = math::LookRotation(target - t.position() + math::Up * kAimLift);
    t.SetRotation(math::Lerp(t.rotation(), wanted, kTurnRate * dt));
    if (math::Distance(t.position(), target) <= kReach) {
        HitPlayer();
        Explode();
        return;
    }
    RaycastHit hit;
    if (Look(from, hit)) {
        if (hit.collider->CompareTag(Tags::Player)) HitPlayer();
        Explode();
    }
}

// After a long frame the sweep starts behind the rocket's own collider and would meet
// it; the rest of the way is then looked at from inside it, which a ray leaves behind.
bool BossRocket::Look(Vec3 from, RaycastHit& hit) const {
    const Transform& t = transform();
    if (!SweptRay::Cast(from, t.position(), t.forward(), kLookAhead, hit)) return false;
    if (&hit.collider->gameObject() != &gameObject()) return true;
    return Physics().Raycast(t.position(), t.forward(), hit, kLookAhead);
}

void BossRocket::HitPlayer() { player->RequireComponent<PlayerTarget>().HitFromEnemy(Vec3(0)); }

}  // namespace sf

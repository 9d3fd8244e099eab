#include "persons/Boss.h"

#include <algorithm>

#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "weapons/BossRocket.h"

namespace sf {

SF_REGISTER_COMPONENT(Boss)

namespace {
constexpr float kAimTime = 2;  // the boss turns to the player for this long before a shot
constexpr float kTurnRate = 2;
constexpr Vec3 kLaunchBack{0, 0, -0.5f};  // along the world's axis, not the boss's
constexpr Vec3 kExplosionLift{0, 1, 0};
constexpr float kPushLift = 0.3f;
constexpr float kPushStrength = 200;
constexpr int kHitDamage = 1, kCriticalDamage = 3;
constexpr float kFlashStep = 0.05f;
// A doomed boss that no blow finishes ends by itself this long after the blow that
// doomed it.
constexpr float kDoomedSeconds = 1.5f;
// Hashed once, on first use.
int ShootId() {
    static const int id = Animator::StringToHash("Shoot");
    return id;
}
int DoomedId() {
    static const int id = Animator::StringToHash("Doomed");
    return id;
}
}  // namespace

// The material is shared, so this also clears a flash an earlier boss left behind.
void Boss::Start() {
    rBody.clear();
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>()) rBody.emplace_back(body);
    anim = GetComponent<Animator>();
    hp = std::max(maxHp, 1);
    reloadTimer = firstShotDelay;
    isAiming = true;
    animMaterial->SetColor(Material::kEmissionColor, animMaterialColor);
}

// From the start the boss turns to the player until its first shot; after each shot
// it holds still, turns for the last 2 s of its reload and fires again. A shot that
// falls due while the player is halted (the wait at the arena's entrance above all)
// waits until the player moves again, the boss aiming meanwhile: taps do nothing then,
// so that rocket could not be answered.
void Boss::Update() {
    const float dt = Time().deltaTime;
    reloadTimer -= dt;
    if (reloadTimer <= 0 && Player().speed != 0) {
        reloadTimer = reloadTime;
        Fire();
        isAiming = false;
        return;
    }
    if (reloadTimer <= kAimTime)
        isAiming = true;
    else if (!isAiming)
        return;
    Aim(dt);
}

void Boss::Aim(float dt) {
    Transform& t = transform();
    Vec3 target = Player().transform().position();
    target.y = t.position().y;
    const Quat wanted = math::LookRotation(target - t.position(), math::Up);
    t.SetRotation(math::Slerp(t.rotation(), wanted, kTurnRate * dt));
}

// The copy flies on its own once active. It belongs to the level, so a rocket still
// in the air when the level is built again goes with the old one.
void Boss::Fire() {
    anim->SetTrigger(ShootId());
    Transform& launcher = rocketBullet->transform();
    Transform* level = Manager().LevelRoot();
    GameObject* rocket = Instantiate(&*rocketBullet, launcher.position() + kLaunchBack, launcher.rotation(), level);
    rocket->SetActive(true);
    std::erase_if(launched, [](const Ref<BossRocket>& r) { return !r; });
    launched.emplace_back(rocket->GetComponent<BossRocket>());
}

// The hit that takes the health below zero leaves the boss standing; the next one of
// any kind blows it up. Blows after that (the same frame's other pellets) only push.
void Boss::Damaged(Rigidbody* targetBody, Vec3 damageDir, bool isCritical) {
    if (hp < 0) {
        if (!exploded) BossExplode();
        if (targetBody) targetBody->AddForce((damageDir + math::Up * kPushLift) * kPushStrength, ForceMode::Impulse);
        return;
    }
    const int amount = isCritical ? kCriticalDamage : kHitDamage;
    if (isCritical) StartRoutine(AnimateMaterial());
    hpBar->SetFillAmount(hpBar->fillAmount() - static_cast<float>(amount) / static_cast<float>(std::max(maxHp, 1)));
    const bool wasDoomed = hp < 0;
    hp -= amount;
    // Doomed: its animation slumps it and lets the limbs go; one more blow ends it, and
    // without one it ends by itself, so a player left with empty hands is not stuck.
    if (hp < 0 && !wasDoomed) {
        anim->SetTrigger(DoomedId());
        StartRoutine(DoomedEnd());
    }
}

// The doomed slump plays for kDoomedSeconds of game time; a fight whose player has
// died meanwhile is played again instead.
Routine Boss::DoomedEnd() {
    co_await WaitForSeconds(kDoomedSeconds);
    if (exploded || Player().IsDead()) co_return;
    BossExplode();
}

void Boss::BossExplode() {
    exploded = true;
    Transform* level = Manager().LevelRoot();
    Instantiate(*explodeEffect, transform().position() + kExplosionLift, math::Identity(), level);
    Player().BossDestroyed();
    for (Ref<BossRocket>& rocket : launched)
        if (rocket) rocket->Explode();
    Destroy(&gameObject());
}

// Three white flashes in 0.25 s. Quick critical hits run several side by side; the
// last step of each leaves the normal colour.
Routine Boss::AnimateMaterial() {
    for (int flash = 0; flash < 3; ++flash) {
        if (flash > 0) co_await WaitForSeconds(kFlashStep);
        animMaterial->SetColor(Material::kEmissionColor, Color::White());
        co_await WaitForSeconds(kFlashStep);
        animMaterial->SetColor(Material::kEmissionColor, animMaterialColor);
    }
}

void Boss::Landing() { landingFX->Play(); }

void Boss::EnableRagdoll() {
    for (Ref<Rigidbody>& body : rBody) body->isKinematic = false;
}

bool Boss::InvokeOperation(std::string_view op) {
    return CallOperation<Boss>(op, {{"Landing", &Boss::Landing}, {"EnableRagdoll", &Boss::EnableRagdoll}});
}

}  // namespace sf

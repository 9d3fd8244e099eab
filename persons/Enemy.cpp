/*
 * Takes an enemy from dormant to turning to dead, and drives its face, indicator, weapon and fade
 * from those changes. Update wakes it by distance; ShotPrepare starts the indicator, whose ready
 * notification leads to Shoot. Damaged goes through Dead on the first blow only, and the dead flag
 * then stops turning and shooting. Explosion makes the body limp without setting that flag, so a
 * later blow still goes through Dead.
 */
#include "persons/Enemy.h"

#include "core/GameController.h"
#include "core/StatisticSink.h"
#include "persons/FaceController.h"
#include "persons/ShotIndicator.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "ui/HitStop.h"
#include "ui/PopUpText.h"
#include "weapons/BaseWeapon.h"

namespace sf {

SF_REGISTER_COMPONENT(Enemy)

namespace {
constexpr float kWakeDistance = 10;
// Each frame covers 7.5% of what is left, so against a still target about 46% of the turn remains
// after ten frames (0.925 to the tenth).
constexpr float kTurnFactor = 0.075f;  // per frame, whatever the frame time
constexpr float kConfusionDelay = 0.3f;
constexpr Vec3 kAimHeight{0, 1.2f, 0};
constexpr float kAimBehind = -2, kAimAhead = 3;  // along the world's forward axis
constexpr float kPushLift = 0.3f;
constexpr float kPushStrength = 200;
constexpr float kFadeTime = 0.15f;
constexpr Color kDeadGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kKillShake = 0.04f, kKillShakeSeconds = 0.18f;  // world units, real seconds
constexpr float kKillFreezeSeconds = 0.05f;                     // real seconds
}  // namespace

void Enemy::Start() { _faceController->SetMask(EnemyMask::Aggressive); }

void Enemy::Update() {
    if (dead) return;
    const Vec3 playerPosition = Player().transform().position();
    if (activate) {
        TurnTowards(playerPosition);
        return;
    }
    if (math::Distance(playerPosition, transform().position()) < kWakeDistance) activate = true;
}

void Enemy::TurnTowards(Vec3 playerPosition) {
    Vec3 toPlayer = playerPosition - transform().position();
    // Flattened so the enemy turns about the vertical only and does not tilt towards a higher or
    // lower player.
    toPlayer.y = 0;
    const Quat target = math::LookRotation(toPlayer, math::Up);
    transform().SetRotation(math::Lerp(transform().rotation(), target, kTurnFactor));
}

void Enemy::ShotPrepare(float time) {
    // Dropped before being added again, so repeated calls leave one subscription and one ready
    // signal does not fire two shots.
    shotIndicator->IndicatorReady.Unsubscribe(this);
    shotIndicator->IndicatorReady.Subscribe(this, [this] { Shoot(); });
    shotIndicator->EnableIndicator(time);
    _enableConfusionMaskRoutine = StartRoutine(EnableConfusionMask(kConfusionDelay));
}

void Enemy::Shoot() {
    if (dead) return;
    _faceController->SetMask(EnemyMask::Aggressive);
    const float r = Rng().Range(kAimBehind, kAimAhead);
    const Vec3 aimPoint = Player().transform().position() + kAimHeight + math::Forward * r;
    _weapon->Shoot(aimPoint);
}

// The first blow has already made the limbs physical, so it throws the struck limb
// too.
void Enemy::Damaged(Rigidbody* targetBody, Vec3 damageDir, bool) {
    if (!dead) Dead(targetBody, damageDir);
    // A null body means no push. A direction of (0, 0, 1) gives an impulse of (0, 60, 200).
    if (targetBody) targetBody->AddForce((damageDir + math::Up * kPushLift) * kPushStrength, ForceMode::Impulse);
}

void Enemy::Dead(Rigidbody*, Vec3 damageDir) {
    Haptics::Pulse(0.4f, 60);  // a short tick for a kill
    // Stopped before the dead mask is set, or the pending routine could put the confused face on a
    // corpse.
    StopRoutine(_enableConfusionMaskRoutine);
    _faceController->SetMask(EnemyMask::Dead);
    shotIndicator->DisableIndicator();
    shotIndicator->IndicatorReady.Unsubscribe(this);
    activate = false;
    // Set before the Died listeners run, so a blow dealt from one of them cannot enter Dead again
    // and count a second kill.
    dead = true;
    StartRoutine(ChangeColor(kFadeTime, kDeadGrey));
    // Negated, so the weapon flies back against the blow while Damaged pushes the struck limb
    // along it.
    ActivatePhysic(-damageDir);
    Manager().Statistic().CountKill();
    if (Camera* cam = Camera::main()) cam->Shake(kKillShake, kKillShakeSeconds);
    HitStop::Start(kKillFreezeSeconds);
    Died.Invoke(this);
}

void Enemy::SendHeadShotStatistic() {
    Manager().Statistic().CountHeadShot();
    PopUpText::ShowOverGame("Head shot!");
}

void Enemy::Explosion(Vec3) {
    if (!dead) ActivatePhysic(Vec3(0));
}

void Enemy::SpawnShield(const Template& shieldOrigin) { SpawnArmour(shieldOrigin, *shieldPlace); }
void Enemy::SpawnHelmet(const Template& helmetOrigin) { SpawnArmour(helmetOrigin, *helmetPlace); }
void Enemy::SpawnBulletproofVest(const Template& bulletproofVestOrigin) {
    SpawnArmour(bulletproofVestOrigin, *bulletproofVestPlace);
}

void Enemy::SpawnArmour(const Template& origin, Transform& place) {
    Instantiate(origin, place.position(), place.rotation(), &place);
}

Routine Enemy::EnableConfusionMask(float time) {
    co_await WaitForSeconds(time);
    _faceController->SetMask(EnemyMask::Confusion);
    _enableConfusionMaskRoutine = {};
}

// The fade works on the renderers' own material copies, so no other enemy greys.
// The last step may pass the end colour a little before it is set exactly.
Routine Enemy::ChangeColor(float time, Color endColor) {
    audioS->clip = At(screams, Rng().Range(0, int(screams.size())));
    audioS->pitch = Rng().Range(0.85f, 1.15f);
    audioS->Play();
    const Color start = _skinnedMeshRenderer->material().color();
    const Vec4 difference = endColor.ToVec4() - start.ToVec4();
    float remaining = time;
    // With 0.15 s to fade and 0.1 s frames, the blend is 2/3, then 4/3, and the end colour set
    // after the loop corrects the overshoot. A time of zero skips the loop and its division.
    while (remaining > 0) {
        remaining -= Time().deltaTime;
        const Vec4 c = start.ToVec4() + difference * (1 - remaining / time);
        SetBodyColor({c.x, c.y, c.z, c.w});
        co_await NextFrame();
    }
    SetBodyColor(endColor);
}

// The other parts take the body's blended colour, not a fade from their own, so all match from the
// first step.
void Enemy::SetBodyColor(Color c) {
    Material& body = _skinnedMeshRenderer->material();
    body.SetMainColor(c);
    body.SetColor(Material::kEmissionColor, c);
    for (Ref<MeshRenderer>& part : _bodyRenderers) {
        part->material().SetMainColor(c);
        part->material().SetColor(Material::kEmissionColor, c);
    }
}

}  // namespace sf

// Hits on the player and its death. The game controller counts the health; the
// character only reports each hit and, on the fatal one, falls as a ragdoll thrown
// along the shot.
#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "player/Player.h"
#include "player/PlayerAnimIds.h"

namespace sf {

namespace {
constexpr float kDeathDelay = 0.02f;
constexpr float kPartPush = 2;
constexpr Vec3 kPartLift{0, 0.5f, 0};
constexpr float kRootPush = 5;
constexpr float kSettleTime = 0.2f;
}  // namespace

// One attempt ends in exactly one died flow: from the fatal hit on, hits are
// ignored, also in the moment before the death routine sets `dead`. While circling a
// boss every hit turns the circling around; on the straight run to the arena a hit
// leaves the direction alone (turning it would run the character backwards).
void Player::HitFromEnemy(Vec3 bulletDir) {
    if (dead || dying) return;
    Haptics::Pulse(0.7f, 120);  // every hit is felt, the fatal one too
    if (Manager().HitIn()) {
        dying = true;
        StartRoutine(Dead(bulletDir));
    }
    if (bossGo && circleRun) speed = -speed;
}

Routine Player::Dead(Vec3 bulletDir) {
    StopRoutine(_sloMoRoutine);
    Time().timeScale = 1;
    co_await WaitForSeconds(kDeathDelay);
    anim->SetTrigger(Ids().Death);
    dead = true;
    for (Ref<Rigidbody>& part : rigidBodies) {
        part->isKinematic = false;
        part->interpolation = RigidbodyInterpolation::Interpolate;
        part->AddForce(bulletDir * kPartPush + kPartLift, ForceMode::Impulse);
    }
    Rigidbody& root = gameObject().RequireComponent<Rigidbody>();
    root.isKinematic = false;
    root.AddForce(bulletDir * kRootPush, ForceMode::Impulse);
    co_await WaitForSeconds(kSettleTime);
    Time().timeScale = 1;
}

// The limbs as the character stands at its first start; the ragdoll is put back into
// this pose before every later run.
void Player::KeepStandingPose() {
    standingPose.Elements.clear();
    for (Ref<Rigidbody>& part : rigidBodies)
        if (&part->transform() != &transform()) standingPose.Add(transform(), part->transform());
}

// A death leaves the bodies limp and scattered; the next run's start-up must find the
// character standing, or it topples while it waits to run.
void Player::MendBody() {
    for (Ref<Rigidbody>& part : rigidBodies) part->isKinematic = true;
    gameObject().RequireComponent<Rigidbody>().isKinematic = true;
    standingPose.ApplyTo(transform());
}

Rigidbody* Player::ActivateRigidbody(GameObject& go) {
    Rigidbody& body = go.RequireComponent<Rigidbody>();
    body.isKinematic = false;
    body.interpolation = RigidbodyInterpolation::Interpolate;
    return &body;
}

}  // namespace sf

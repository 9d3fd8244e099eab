// The player's reactions to the level's trigger volumes, and the short scripted
// moves they and the taps start. Each move holds `in_animation` while it plays, so
// the character neither scans nor reads taps; all waits count game time, so slow
// motion stretches them.
#include <algorithm>

#include "core/GameConstants.h"
#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "player/InteractiveItem.h"
#include "player/Player.h"
#include "player/PlayerAnimIds.h"
#include "player/WeaponHolder.h"

namespace sf {

namespace {
constexpr float kJumpTime = 0.95f;
constexpr float kKickTime = 0.38f;
constexpr float kDoorRunSpeed = 3;  // the run's own speed
constexpr int kLiveTargetLayer = 10;
constexpr float kPunchWindup = 0.16f, kPunchRecover = 0.3f;
constexpr float kPickUpReach = 0.35f, kPickUpRecover = 0.35f;
constexpr float kThrowWindup = 0.19f, kThrowRecover = 0.15f;
constexpr float kFinaleTime = 1;
constexpr const char* kRunToStop = "RunToStop";
constexpr const char* kThrowState = "Throw";
}  // namespace

// The first test that matches acts; names and tags compare exactly.
void Player::OnTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    if (volume.CompareTag(Tags::JumpTrigger)) {
        StartRoutine(Jump());
    } else if (volume.name == "EndPoint") {
        ReachEndPoint(other);
    } else if (volume.name == "Door") {
        // Most doors are kicked before their volume is reached (KickDoorsAhead).
        if (!doors.WasKicked(volume)) KickDoor(volume);
    } else if (volume.name == "AmmoBox") {
        ReachAmmoBox(volume);
    } else if (volume.name == "BossTrigger") {
        volume.SetActive(false);
        StartRoutine(BossWait());
    } else if (volume.CompareTag(Tags::Portal)) {
        Manager().GoToMenu();
    }
}

// The end point fires once: its collider is switched off before anything else.
void Player::ReachEndPoint(Collider& volume) {
    curLookTargetGo = nullptr;
    volume.SetEnabled(false);
    speed = 0;
    in_animation = true;
    curLookTargetGo = runTarget;
    rescan = false;
    anim->Play(kRunToStop);
    Manager().WinLevel();
}

// The ammo box's volume stays on.
void Player::ReachAmmoBox(GameObject& ammoBox) {
    speed = 0;
    in_animation = true;
    curLookTargetGo = runTarget;
    rescan = false;
    Manager().WinLevel();
    anim->Play(kRunToStop);
    in_animation = true;
    StartRoutine(FinalAnimation(&ammoBox));
}

Routine Player::Jump() {
    SetBlur(false);
    anim->SetTrigger(Ids().Jump1);
    in_animation = true;
    curLookTargetGo = runTarget;
    co_await WaitForSeconds(kJumpTime);
    in_animation = false;
}

// Kicks the next door once the way left to it is what the kick and the leaves' swing
// take at the run's speed (the slower start of a run counts as the full speed, which
// only kicks sooner). The straight run alone passes doors.
void Player::KickDoorsAhead(float dt) {
    if (circleRun || speed <= 0) return;
    const float eyeZ = camTr->position().z;
    if (GameObject* door = doors.DueForKick(eyeZ, std::max(speed, kDoorRunSpeed), kKickTime, dt)) KickDoor(*door);
}

// The kick's first step sets the flag; clearing it here keeps the character scanning
// and reading taps during the kick.
void Player::KickDoor(GameObject& volume) {
    doors.Kicked(volume);
    StartRoutine(FootHit(volume.GetComponent<Animation>()));
    in_animation = false;
}

// A door without its own animation still sounds kicked open. The kick starts a few
// steps before the door, so it leaves the view on a live target being aimed at.
Routine Player::FootHit(Ref<Animation> doorAnim) {
    in_animation = true;
    if (!curLookTargetGo || curLookTargetGo->layer != kLiveTargetLayer) curLookTargetGo = runTarget;
    anim->SetTrigger(Ids().FootHitDoor);
    co_await WaitForSeconds(kKickTime);
    doorOpenAudio->Play();
    if (doorAnim) {
        doorAnim->Play();
        doors.Swung(doorAnim.get());
    }
    in_animation = false;
}

Routine Player::HandHit(Ref<GameObject> hitBox) {
    anim->SetTrigger(Ids().Hit);
    in_animation = true;
    co_await WaitForSeconds(kPunchWindup);
    punchAudio->Play();
    KillEnemy(*hitBox);
    co_await WaitForSeconds(kPunchRecover);
    in_animation = false;
}

Routine Player::PickUpItem(Ref<GameObject> item) {
    in_animation = true;
    anim->SetTrigger(Ids().GiveUpWeapon);
    InteractiveItem& pickUp = item->RequireComponent<InteractiveItem>();
    const int weaponType = int(pickUp.weaponType);
    pickUp.GiveUpAnim();
    co_await WaitForSeconds(kPickUpReach);
    // The weapon may be gone by now: a second tap, let in when another move ended and
    // cleared the flag, started a pick-up of the same weapon that took it first. The
    // hands then stay as that one left them.
    if (item) {
        Destroy(&*item);
        _weaponHolder->GetWeapon(weaponType);
        anim->SetBool(Ids().NoWeapon, false);
    }
    co_await WaitForSeconds(kPickUpRecover);
    in_animation = false;
    curLookTargetGo = runTarget;
}

Routine Player::Throw(Vec3 toPoint) {
    in_animation = true;
    anim->CrossFade(kThrowState, 0);
    co_await WaitForSeconds(kThrowWindup);
    _weaponHolder->ThrowWeapon(toPoint, ThrownWeaponsParent());
    co_await WaitForSeconds(kThrowRecover);
    anim->SetBool(Ids().NoWeapon, true);
    in_animation = false;
}

// A thrown weapon lies in the level it was thrown in and goes with it.
Transform* Player::ThrownWeaponsParent() const { return _gameManager ? _gameManager->LevelRoot() : nullptr; }

// The character stays stopped with `in_animation` set until the next run.
Routine Player::FinalAnimation(Ref<GameObject> ammoBox) {
    if (Animation* boxAnim = ammoBox->GetComponentInChildren<Animation>()) boxAnim->Play();
    anim->SetTrigger(Ids().Final);
    co_await WaitForSeconds(kFinaleTime);
}

void Player::MakeStepSound() {
    stepAudio->pitch = Rng().Range(0.8f, 1.2f);
    stepAudio->volume = Rng().Range(0.25f, 0.35f);
    stepAudio->Play();
}

}  // namespace sf

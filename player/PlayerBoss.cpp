// The boss arena: the wait at its entrance, the circle run around its centre (in the
// per-frame step), and the finale after the boss is destroyed: the weapon is
// dropped, the next one unlocked and shown, and a portal leads out.
#include "core/GameConstants.h"
#include "core/GameController.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "player/Player.h"
#include "player/PlayerAnimIds.h"
#include "player/WeaponHolder.h"

namespace sf {

namespace {
constexpr float kEntranceTime = 2.3f;
constexpr float kFaceBossTime = 3;
constexpr float kCircleSpeed = 1;
constexpr float kArenaFov = 75;
constexpr Vec3 kPortalOffset = Vec3(0, 0, 4) + Vec3(1.2f, 1.2f, 1.2f);
constexpr float kPortalDelay = 1;
constexpr float kPortalSpeed = 3;
// When the finale's animation raises its events.
constexpr float kHideWeaponAt = 0.6f, kShowWeaponAt = 1.4f;
}  // namespace

// Every run starts on the straight, with the camera's own field of view, and looks
// the boss up again: a boss level played again after a death has a boss of its own,
// and its run enters the arena through "BossTrigger" again instead of circling from
// the start point (outside the arena's walls, at the full run speed). The level
// built before is only removed at the end of this frame, so its boss, still in the
// scene, does not count.
void Player::PrepareArena() {
    circleRun = false;
    if (mainCamera) {
        if (runFov == 0)
            runFov = mainCamera->fieldOfView;
        else
            mainCamera->fieldOfView = runFov;
    }
    bossGo = nullptr;
    bossFinale = false;
    weaponUnlocked = false;
    portalOpening = false;
    for (GameObject* boss : FindGameObjectsWithTag(Tags::Boss)) {
        if (boss->destroyRequested()) continue;
        bossGo = boss;
        return;
    }
}

// While the speed is 0 the per-frame step does nothing, so the character only turns
// to the boss once the circle run starts.
Routine Player::BossWait() {
    speed = 0;
    circleRun = true;
    anim->SetTrigger(Ids().BossEnter);
    co_await WaitForSeconds(kEntranceTime);
    curLookTargetGo = bossGo;
    runTarget = bossGo;
    co_await WaitForSeconds(kFaceBossTime);
    fovTarget = kArenaFov;
    anim->SetTrigger(Ids().Run);
    speed = kCircleSpeed;
}

// The boss destroys itself right after; the per-frame step then idles (no look
// target) until the portal is placed. A second report of the same end changes nothing.
void Player::BossDestroyed() {
    if (bossFinale) return;
    bossFinale = true;
    anim->SetTrigger(Ids().Destroyed);
    in_animation = true;
    dropWeaponEffect->SetActive(true);
    StartRoutine(FinaleOnTime());
}

// The finale goes on through the animation's two events; a move that took the body's
// animation over in the same frame (a pick-up tapped as the boss fell) would leave it
// waiting for ever, so they come at their times from here too (each runs once).
Routine Player::FinaleOnTime() {
    co_await WaitForSeconds(kHideWeaponAt);
    HideWeapon();
    co_await WaitForSeconds(kShowWeaponAt - kHideWeaponAt);
    ShowWeapon();
}

// An empty slot (the weapon was thrown before the boss fell) still unlocks the next
// one. One beaten boss unlocks one weapon: the event does nothing outside a finale or
// a second time in it.
void Player::HideWeapon() {
    if (!bossFinale || weaponUnlocked) return;
    weaponUnlocked = true;
    speed = 0;
    Transform& slot = _weaponHolder->transform();
    if (slot.childCount() > 0) Destroy(&slot.GetChild(0)->gameObject());
    // Stored when the portal is entered, with the level index (GameManager::GoToMenu).
    Manager().UnlockNextWeapon();
    dropWeaponEffect->SetActive(true);
}

void Player::ShowWeapon() {
    if (!weaponUnlocked || portalOpening) return;
    portalOpening = true;
    anim->SetInteger(Ids().WeaponAnimationNum, Manager().WeaponNum());
    _weaponHolder->GetWeapon(Manager().WeaponNum());
    StartRoutine(OpenPortal());
}

// The portal is authored on the character; it is let go first, or it would keep its
// distance as the character walks to it.
Routine Player::OpenPortal() {
    co_await WaitForSeconds(kPortalDelay);
    portalEffect->transform().SetParent(nullptr, true);
    portalEffect->transform().SetPosition(transform().position() + kPortalOffset);
    Vec3 facing = transform().position() - portalEffect->transform().position();
    facing.y = 0;
    portalEffect->transform().SetRotation(math::LookRotation(facing));
    portalEffect->SetActive(true);
    curLookTargetGo = portalEffect;
    runTarget = portalEffect;
    co_await WaitForSeconds(kPortalDelay);
    speed = kPortalSpeed;
}

void Player::MoveToPortal() { anim->SetTrigger(Ids().PortalMove); }

}  // namespace sf

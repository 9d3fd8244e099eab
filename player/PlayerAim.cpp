// The player's target scan, slow motion and tap handling.
#include <algorithm>

#include "persons/Enemy.h"
#include "platform/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/EventSystem.h"
#include "player/Player.h"
#include "player/WeaponHolder.h"
#include "weapons/BaseWeapon.h"
#include "weapons/HitTarget.h"

namespace sf {

namespace {
constexpr int kTargetLayer = 10;
constexpr int kTargetMask = 1 << kTargetLayer;
// The sight line passes through what lies on layers 15 and 16.
constexpr int kSightMask = ~((1 << 15) | (1 << 16));
constexpr float kScanRadius = 10;
constexpr float kScanBest = 100;
constexpr float kScanNearest = 1;
constexpr float kRayLength = 100;
constexpr float kTapDepth = 1000;
constexpr float kPunchReach = 1.5f;
constexpr float kAheadOfMuzzle = 0.05f;
// The tap's mark: about 25 pixels across on a phone's screen, a little in front of
// the surface it marks, at least this far from the lens, and this deep for a tap that
// met nothing.
constexpr float kMarkSize = 0.03f;
constexpr float kMarkLift = 0.03f;
constexpr float kMarkNearest = 0.3f;
constexpr float kMissMarkDepth = 40;
constexpr float kWarningTime = 0.67f;
constexpr float kSlowDelay = 0.22f;
constexpr float kSlowScale = 0.15f;
constexpr float kSlowTime = 0.3f;  // of slowed game time: 2 s of real time
}  // namespace

// The nearest live target in sight, other than the current one. The sight ray only
// has to meet some live target: one standing behind another is still chosen.
void Player::Scan() {
    const Vec3 eye = camTr->position();
    Collider* chosen = nullptr;
    float best = kScanBest;
    Physics().OverlapSphere(eye, kScanRadius, scanCandidates, kTargetMask);
    for (Collider* candidate : scanCandidates) {
        const Vec3 at = candidate->transform().position();
        const float d = math::Distance(at, eye);
        if (!(d < best && d > kScanNearest)) continue;
        RaycastHit hit;
        if (!Physics().Raycast(eye, at - eye, hit, kRayLength, kSightMask)) continue;
        if (hit.collider->gameObject().layer != kTargetLayer) continue;
        if (&candidate->gameObject() == curLookTargetGo.get()) continue;
        chosen = candidate;
        best = d;
    }
    if (chosen) {
        curLookTargetGo = &chosen->gameObject();
        _sloMoRoutine = StartRoutine(SloMo());
    }
    if (!curLookTargetGo) curLookTargetGo = runTarget;
}

// Its timing is fixed: a target that dies meanwhile does not cut it short. Only the
// death routine stops it.
Routine Player::SloMo() {
    GameObject& target = *curLookTargetGo;
    if (target.layer == kTargetLayer && !target.CompareTag("Rocket")) {
        // A live hit box within the scan belongs to an enemy; any other person there
        // is left without a warning.
        if (HitTarget* box = target.GetComponent<HitTarget>())
            if (auto* enemy = dynamic_cast<Enemy*>(box->controlScr.get())) enemy->ShotPrepare(kWarningTime);
    }
    SetBlur(true);
    rescan = false;
    co_await WaitForSeconds(kSlowDelay);
    Time().timeScale = kSlowScale;
    co_await WaitForSeconds(kSlowTime);
    Time().timeScale = 1;
    rescan = true;
    curLookTargetGo = runTarget;
    SetBlur(false);
}

void Player::CheckTap() {
    if (TapOverInterface()) return;
    const Vec3 pointer = GetInput().mousePosition();
    // The finger went down on a picture already drawn, maybe a few frames before this
    // one (a second tap waits behind the first), and the view may have swung since
    // (the turn to a target just picked is quick): the tap aims through that picture.
    const CameraState shown = ViewShownAt(GetInput().pressShownFrame());
    shootDir = camera::ScreenToWorld(shown, {pointer.x, pointer.y, kTapDepth});
    // The ray goes from the camera through the pixel under the finger. Taking the
    // world point itself as the direction is off by the camera's own position
    // (several units deep into a level), enough to miss a head.
    const Vec3 eye = shown.position;
    const Vec3 aimDir = camera::ScreenPointToRay(shown, {pointer.x, pointer.y}).direction;
    RaycastHit hit;
    const bool hitSomething = Physics().Raycast(eye, aimDir, hit, kRayLength);
    MarkTap(shown, aimDir, hitSomething ? &hit : nullptr);
    const bool emptyHands = _weaponHolder->transform().childCount() == 0;
    if (emptyHands)
        if (GameObject* item = PickUpTapped(hitSomething ? &hit : nullptr, shown, {pointer.x, pointer.y}))
            StartRoutine(PickUpItem(item));
    if (curLookTargetGo && math::Distance(eye, curLookTargetGo->transform().position()) < kPunchReach) {
        if (curLookTargetGo->CompareTag("HitBox")) StartRoutine(HandHit(curLookTargetGo));
        return;
    }
    const Vec3 aimPoint = AimPoint(hitSomething ? hit.point : shootDir, aimDir);
    arms->SetRotation(math::LookRotation(aimDir));
    if (_weaponHolder->CanShoot()) {
        _weaponHolder->Shoot(aimPoint);
        return;
    }
    if (_weaponHolder->transform().childCount() > 0) StartRoutine(Throw(aimPoint));
}

// On the surface the tap's ray met, just in front of it, or far along the ray when it
// met nothing; scaled with its distance so that it shows the same size everywhere.
void Player::MarkTap(const CameraState& shown, Vec3 aimDir, const RaycastHit* hit) {
    if (!tapMark) return;
    const float distance = hit ? std::max(hit->distance - kMarkLift, kMarkNearest) : kMissMarkDepth;
    const Vec3 at = shown.position + aimDir * distance;
    GameObject* mark = Instantiate(*tapMark, at, math::LookRotation(aimDir), ThrownWeaponsParent());
    mark->transform().SetLocalScale(Vec3(distance * kMarkSize));
}

// The weapon the tap's ray met, or else one lying near enough to the finger.
GameObject* Player::PickUpTapped(const RaycastHit* hit, const CameraState& shown, Vec2 pointer) const {
    if (hit && hit->collider->CompareTag("InteractiveWeapon")) return &hit->collider->gameObject();
    return pickUps.Under(shown, pointer, kRayLength);
}

bool Player::PickUpInReach() const {
    if (!mainCamera || _weaponHolder->transform().childCount() > 0) return false;
    return pickUps.AnyInReach(mainCamera->State(), kRayLength);
}

// A surface nearer to the lens than the muzzle (a wall met face-first) would send the
// bullet back through the character: the shot then goes along the tap's ray.
Vec3 Player::AimPoint(Vec3 point, Vec3 aimDir) const {
    const BaseWeapon* weapon = _weaponHolder->Weapon();
    if (!weapon) return point;
    const Vec3 muzzle = weapon->MuzzlePoint();
    if (glm::dot(point - muzzle, aimDir) > kAheadOfMuzzle) return point;
    return muzzle + aimDir * kTapDepth;
}

// The mouse stands in for a finger on the desktop: a click on a button is as much a
// tap on the interface as a touch is.
bool Player::TapOverInterface() const {
    ui::EventSystem* events = ui::EventSystem::current();
    if (!events) return false;
    for (const Touch& touch : GetInput().touches())
        if (events->IsPointerOverGameObject(touch.fingerId)) return true;
    return events->IsPointerOverGameObject();
}

void Player::KillEnemy(GameObject& enemy) {
    HitTarget& box = enemy.RequireComponent<HitTarget>();
    Rigidbody* body = enemy.GetComponent<Rigidbody>();
    const Vec3 direction = camTr->forward() - camTr->right();
    box.BulletImpact(body, direction);
}

bool Player::CheckSightLine(Vec3 pos) const {
    const Vec3 eye = camTr->position();
    RaycastHit hit;
    return Physics().Raycast(eye, pos - eye, hit, kRayLength) && hit.collider->gameObject().layer == kTargetLayer;
}

}  // namespace sf

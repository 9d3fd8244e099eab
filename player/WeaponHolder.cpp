#include "player/WeaponHolder.h"

#include "core/GameConstants.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/Animator.h"
#include "player/Player.h"
#include "weapons/BaseWeapon.h"
#include "weapons/WeaponFly.h"

namespace sf {

SF_REGISTER_COMPONENT(WeaponHolder)

namespace {
const int kShootTrigger = Animator::StringToHash("Shoot");
const int kWeaponAnimationNum = Animator::StringToHash("WeaponAnimationNum");
}  // namespace

void WeaponHolder::Awake() {
    if (!_playerAnim) FindPlayerAnim();
    auto rest = [](const Transform* t) {
        return t ? RestPose{t->localPosition(), t->localRotation(), t->localScale()} : RestPose{};
    };
    _handRest = rest(supportHand.get());
    _sleeveRest = rest(supportSleeve.get());
}

// After the animation: the hands' pose for this frame is final, so the grip is too.
void WeaponHolder::LateUpdate() {
    const Transform* grip = _weapon ? _weapon->transform().Find(kSupportGripName) : nullptr;
    if (grip && supportHand)
        PlaceSupportHand(*grip);
    else if (_gripping)
        ReleaseSupportHand();
}

void WeaponHolder::PlaceSupportHand(const Transform& grip) {
    _gripping = true;
    supportHand->SetPosition(grip.position());
    if (!supportSleeve || !supportSleeve->parent()) return;
    // The sleeve is a unit mesh scaled along z around its middle: keep its authored
    // back end (the elbow) and let its front end meet the hand.
    Transform& sleeve = *supportSleeve;
    const Vec3 back = _sleeveRest.position - _sleeveRest.rotation * Vec3(0, 0, _sleeveRest.scale.z * 0.5f);
    const Vec3 hand = sleeve.parent()->InverseTransformPoint(grip.position());
    const Vec3 reach = hand - back;
    const float length = glm::length(reach);
    if (length < 1e-4f) return;
    sleeve.SetLocalPosition(back + reach * 0.5f);
    sleeve.SetLocalRotation(math::LookRotation(reach / length));
    sleeve.SetLocalScale({_sleeveRest.scale.x, _sleeveRest.scale.y, length});
}

void WeaponHolder::ReleaseSupportHand() {
    _gripping = false;
    auto restore = [](Transform* t, const RestPose& pose) {
        if (!t) return;
        t->SetLocalPosition(pose.position);
        t->SetLocalRotation(pose.rotation);
        t->SetLocalScale(pose.scale);
    };
    restore(supportHand.get(), _handRest);
    restore(supportSleeve.get(), _sleeveRest);
}

void WeaponHolder::FindPlayerAnim() {
    GameObject* player = FindWithTag(Tags::Player);
    if (!player) throw MissingReferenceError("WeaponHolder found no object tagged \"Player\"");
    _playerAnim = player->RequireComponent<Player>().Anim();
}

void WeaponHolder::Init(Animator* playerAnim) { _playerAnim = playerAnim; }

// A weapon destroyed this frame is still the slot's child until the frame ends, so
// asking for a new one in the same frame makes nothing.
void WeaponHolder::GetWeapon(int wType) {
    if (!_playerAnim) FindPlayerAnim();
    _armedWeapon = wType;
    if (wType < 0 || size_t(wType) >= weaponTemplates.size()) return;
    if (transform().childCount() == 0) {
        GameObject* copy =
            Instantiate(*weaponTemplates[size_t(wType)], transform().position(), transform().rotation(), &transform());
        _weapon = &copy->RequireComponent<BaseWeapon>();
        _weapon->SetHeldByPlayer(true);
        _weapon->BulletCreated.Subscribe(this, [this] { WeaponOnBulletCreated(); });
    }
    if (_weapon) _playerAnim->SetInteger(kWeaponAnimationNum, _weapon->GetWeaponAnimationNum());
}

// The old weapon leaves the slot at once, not at the end of the frame, so the new one
// is made now.
void WeaponHolder::ArmForLevel(int wType) {
    while (transform().childCount() > 0) {
        Transform& held = *transform().GetChild(0);
        held.SetParent(nullptr, true);
        Destroy(&held.gameObject());
    }
    if (_weapon) _weapon->BulletCreated.Unsubscribe(this);
    _weapon = nullptr;
    GetWeapon(wType);
}

bool WeaponHolder::CanShoot() const { return _weapon && _armedWeapon != kNoWeapon && _weapon->CanShoot(); }

void WeaponHolder::Shoot(Vec3 shootPoint) { _weapon->Shoot(shootPoint); }

void WeaponHolder::ThrowWeapon(Vec3 throwToPoint, Transform* level) {
    BaseWeapon* weapon = _weapon.get();
    if (_armedWeapon != kNoWeapon && weapon) {
        weapon->transform().SetParent(level, true);
        weapon->SetHeldByPlayer(false);
        if (WeaponFly* fly = weapon->GetComponent<WeaponFly>()) fly->WeaponThrow(throwToPoint);
    } else {
        Log::Write("No weapon in hands!");
    }
    GetWeapon(kNoWeapon);
    if (weapon) weapon->BulletCreated.Unsubscribe(this);
    _weapon = nullptr;
}

void WeaponHolder::WeaponOnBulletCreated() { _playerAnim->SetTrigger(kShootTrigger); }

}  // namespace sf

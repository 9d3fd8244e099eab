#include "player/Player.h"

#include <algorithm>

#include "core/GameController.h"
#include "platform/Container.h"
#include "platform/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "player/CameraClearance.h"
#include "player/PlayerAnimIds.h"
#include "player/WeaponHolder.h"

namespace sf {

SF_REGISTER_COMPONENT(Player)

namespace {
constexpr float kPrepareTime = 1.3f;
constexpr float kAcceleration = 10;  // units per second squared
constexpr float kRunSpeed = 3;
constexpr Vec3 kArenaCentre{0, 0, 20};
constexpr float kCircleDegreesPerUnit = -18;
constexpr float kFovEase = 3;
constexpr float kArmsEase = 4;
constexpr float kBodyEase = 9;
constexpr float kLookFloor = 1, kLookHigh = 2, kLookRaise = 1.5f;
constexpr float kNearestLook = 1.8f;
constexpr float kPullBackStep = 0.05f, kMaxPullBack = 0.3f;
}  // namespace

const Player::AnimIds& Player::Ids() {
    static const AnimIds ids;
    return ids;
}

void Player::Inject(Container& container) { _gameManager = container.Resolve<GameController>(); }

GameController& Player::Manager() const {
    if (!_gameManager) throw MissingReferenceError("Player has no GameManager: bind it with the GameInstaller");
    return *_gameManager;
}

sf::WeaponHolder* Player::WeaponHolder() const { return _weaponHolder.get(); }

// --- The run

void Player::SetStartPosition(Vec3 position) { transform().SetPosition(position); }

void Player::SetEndPosition(GameObject* endPosition) { runTarget = endPosition; }

void Player::SetEndPosition(Transform* endPosition) { runTarget = endPosition ? &endPosition->gameObject() : nullptr; }

void Player::ResetRun() {
    MendBody();
    transform().SetRotation(math::Identity());
    speed = kRunSpeed;
    rescan = true;
    dead = false;
    dying = false;
    curLookTargetGo = runTarget;
    in_animation = false;
    PrepareArena();
    doors.Collect(ThrownWeaponsParent());
    pickUps.Collect(ThrownWeaponsParent());
    ArmForRun();
    StartRoutine(RunPrepare());
}

// Every run starts with the chosen weapon and a full magazine, whatever the last run
// spent, threw or picked up.
void Player::ArmForRun() {
    _weaponHolder->ArmForLevel(Manager().WeaponNum());
    anim->SetBool(Ids().NoWeapon, false);
}

void Player::Stop() { speed = 0; }

void Player::SetDefaultBodyAngles() {
    in_animation = true;
    curLookTargetGo = runTarget;
}

// In the game scene this runs after the game controller has built the first level
// and restarted the run, whose preparation is already under way: it is not started a
// second time. The character is free to scan and read taps from the first frame of the
// run, in the first level after the scene opens as in every later one.
void Player::Start() {
    mainCamera = Camera::main();
    Time().timeScale = 1;
    camTr = &mainCamera->transform();
    eyeOffset = transform().InverseTransformPoint(camTr->position());
    cameraRest = camTr->localPosition();
    curLookTargetGo = runTarget;
    rigidBodies.clear();
    // The held weapon's body is the weapon's own: it leaves with a throw and goes with
    // each new level's weapon, so it is not one of the character's bodies.
    for (Rigidbody* body : GetComponentsInChildren<Rigidbody>())
        if (!body->transform().IsChildOf(&_weaponHolder->transform())) rigidBodies.emplace_back(body);
    KeepStandingPose();
    _weaponHolder->Init(&*anim);
    _weaponHolder->GetWeapon(Manager().WeaponNum());
    if (!preparing) StartRoutine(RunPrepare());
    SetBlur(false);
    PrepareArena();
}

Routine Player::RunPrepare() {
    preparing = true;
    const float targetSpeed = speed;
    speed = 0;
    anim->SetTrigger(Ids().GunUp);
    co_await WaitForSeconds(kPrepareTime);
    while (speed < targetSpeed) {
        co_await WaitForEndOfFrame();
        speed += kAcceleration * Time().deltaTime;
    }
    speed = targetSpeed;
    preparing = false;
    for (Ref<Rigidbody>& body : rigidBodies) body->isKinematic = true;
    gameObject().RequireComponent<Rigidbody>().isKinematic = true;
}

// --- The per-frame step

void Player::Update() {
    if (!curLookTargetGo || speed == 0 || dead) return;
    const float dt = Time().deltaTime;
    KickDoorsAhead(dt);
    Move(dt);
    if (!in_animation) {
        if (rescan) Scan();
        if (GetInput().GetMouseButtonDown(0)) CheckTap();
    }
    if (!curLookTargetGo) curLookTargetGo = runTarget;
    if (!curLookTargetGo) return;
    TurnTowards(LookPoint(), dt);
}

// After the body's animation has posed the camera: loose things (a weapon flung by a
// kill, a ragdoll's limb) that come up against the character would fill the lens, so
// the view steps back along its axis until it is clear, by at most kMaxPullBack.
void Player::LateUpdate() {
    KeepViewClear();
    RememberShownView();
}

void Player::KeepViewClear() {
    if (!camTr) return;
    camTr->SetLocalPosition(cameraRest);
    const CameraState view = mainCamera->State();
    const float back = CameraClearance::PullBack(EyePoint(), view, &transform(), kPullBackStep, kMaxPullBack);
    if (back > 0) camTr->SetPosition(view.position + (view.rotation * -math::Forward) * back);
}

void Player::RememberShownView() {
    if (!mainCamera) return;
    const unsigned long long frame = Time().frameCount;
    shownViews[frame % kShownViews] = {frame, mainCamera->State()};
}

CameraState Player::ViewShownAt(unsigned long long frame) const {
    const ShownView* oldest = nullptr;
    for (const ShownView& v : shownViews) {
        if (v.frame == 0) continue;
        if (v.frame == frame) return v.view;
        if (!oldest || v.frame < oldest->frame) oldest = &v;
    }
    if (oldest && oldest->frame > frame) return oldest->view;
    return mainCamera->State();
}

// The straight run follows the world z axis at x = 0 and height 0: whatever else
// moved the character is overwritten. A jump is the animation's alone.
void Player::Move(float dt) {
    Transform& t = transform();
    if (!circleRun) {
        float z = t.position().z + speed * dt;
        // The eye never gets nearer to a door than its clearance before the leaves are open.
        const float eyeAhead = camTr->position().z - t.position().z;
        if (speed > 0) z = std::min(z, doors.EyeLimit(camTr->position().z) - eyeAhead);
        t.SetPosition({0, 0, z});
    } else if (bossGo) {
        mainCamera->fieldOfView = math::Lerp(mainCamera->fieldOfView, fovTarget, kFovEase * dt);
        t.RotateAround(kArenaCentre, math::Up, speed * dt * kCircleDegreesPerUnit);
    } else {
        t.Translate(t.forward() * (speed * dt));
    }
}

// Targets on the floor are looked at chest high and tall ones above their middle; a
// target almost on top of the character would spin the body, so then it looks where
// it runs.
Vec3 Player::LookPoint() const {
    Vec3 p = curLookTargetGo->transform().position();
    if (p.y < kLookFloor)
        p.y = kLookFloor;
    else if (p.y > kLookHigh)
        p.y += kLookRaise;
    if (math::Distance(p, transform().position()) < kNearestLook) return runTarget->transform().position();
    return p;
}

// The body turns by the direction seen from the camera, not from the character's
// feet, so the view lines up with the target.
void Player::TurnTowards(Vec3 lookPoint, float dt) {
    Transform& t = transform();
    arms->SetRotation(math::Slerp(arms->rotation(), math::LookRotation(t.forward()), kArmsEase * dt));
    const Quat facing = math::LookRotation(lookPoint - camTr->position());
    t.SetRotation(math::Slerp(t.rotation(), facing, kBodyEase * dt));
}

void Player::SetBlur(bool on) {
    postProcVolume->depthOfField.active = on;
    // The one the slow motion is for stays sharp; the rest of the scene blurs.
    postProcVolume->SetFocusTarget(on ? curLookTargetGo.get() : nullptr);
}

bool Player::InvokeOperation(std::string_view op) {
    return CallOperation<Player>(op, {{"Stop", &Player::Stop},
                                      {"SetDefaultBodyAngles", &Player::SetDefaultBodyAngles},
                                      {"MakeStepSound", &Player::MakeStepSound},
                                      {"BossDestroyed", &Player::BossDestroyed},
                                      {"HideWeapon", &Player::HideWeapon},
                                      {"ShowWeapon", &Player::ShowWeapon},
                                      {"MoveToPortal", &Player::MoveToPortal}});
}

}  // namespace sf

#pragma once
// The player character of the game scene. Every frame it runs along the level (or
// circles the boss arena), turns its body and arms towards the current look target,
// and, while no scripted move holds it, scans for the nearest live target in sight
// and reads the user's taps: a tap shoots at the tapped point, punches a target in
// arm's reach, picks up a weapon lying in the level or throws the weapon in hand.
// Trigger volumes along the level start scripted moves (jump, door kick, the end
// point, the ammo box, the boss arena, the portal). Hits are counted by the game
// controller; on the fatal one the character falls as a ragdoll.
//
// The game controller owns each run: it places the character, gives it the level's
// end point and restarts the run, and halts it by writing `speed = 0`.
//
// The code is split by concern: Player.cpp (run and per-frame step), PlayerAim.cpp
// (scan, slow motion, taps), PlayerMoves.cpp (trigger volumes and scripted moves),
// PlayerDamage.cpp (hits and death), PlayerBoss.cpp (the boss arena).
#include <string_view>
#include <vector>

#include "core/PlayerTarget.h"
#include "platform/Component.h"
#include "platform/Template.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "player/DoorsAhead.h"
#include "player/PickUpsInReach.h"
#include "player/PoseSetSrl.h"
#include "player/WeaponHolder.h"

namespace sf {

class GameController;

class Player : public Component, public PlayerTarget {
    SF_COMPONENT(Player)
public:
    // Units per second along the run; 0 halts the whole per-frame step. In the circle
    // run it also sets the turning rate (18 degrees a second per unit; negative turns
    // the other way).
    float speed = 1.0f;
    float fovTarget = 75.0f;  // field of view the circle run eases towards

    template <class V>
    void Visit(V& v) {
        v("speed", speed);
        v("_weaponHolder", _weaponHolder);
        v("anim", anim);
        v("arms", arms);
        v("doorOpenAudio", doorOpenAudio);
        v("punchAudio", punchAudio);
        v("stepAudio", stepAudio);
        v("postProcVolume", postProcVolume);
        v("dropWeaponEffect", dropWeaponEffect);
        v("portalEffect", portalEffect);
        v("fovTarget", fovTarget);
        v("tapMark", tapMark);
    }

    // --- The run, driven by the game controller.
    void SetStartPosition(Vec3 position);
    void SetEndPosition(GameObject* endPosition);
    void SetEndPosition(Transform* endPosition);
    // Stands still for 1.3 s, then accelerates to 3 units a second.
    void ResetRun();
    void Stop();
    void SetDefaultBodyAngles();
    sf::WeaponHolder* WeaponHolder() const;
    sf::WeaponHolder* weaponHolder() const { return WeaponHolder(); }  // as the game controller spells it
    sf::Animator* Anim() const { return anim.get(); }

    // --- Aiming.
    // A punch: the person behind the hit box is struck forward and to the left of the view.
    void KillEnemy(GameObject& enemy);
    // True when a ray from the camera towards `pos` meets a live target first.
    bool CheckSightLine(Vec3 pos) const;

    // --- Damage: one enemy bullet or rocket. Hits after the fatal one are ignored.
    void HitFromEnemy(Vec3 bulletDir) override;
    Rigidbody* ActivateRigidbody(GameObject& go);

    // --- Animation events (through the relay on the animated body) and the boss.
    void MakeStepSound();
    void BossDestroyed();
    void HideWeapon();
    void ShowWeapon();
    void MoveToPortal();

    // --- State, for the game's tools and tests.
    bool IsDead() const { return dead; }
    bool InAnimation() const { return in_animation; }
    bool Rescanning() const { return rescan; }
    bool CircleRun() const { return circleRun; }
    GameObject* BossObject() const { return bossGo.get(); }
    GameObject* LookTarget() const { return curLookTargetGo.get(); }
    GameObject* RunTarget() const { return runTarget.get(); }
    Vec3 ShootDir() const { return shootDir; }
    // Hands empty and a weapon lying on the picture for a tap to take.
    bool PickUpInReach() const;
    // Where the body carries the camera when no animation moves it: the character's eye.
    Vec3 EyePoint() const { return transform().TransformPoint(eyeOffset); }

    void Inject(Container& container) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    bool InvokeOperation(std::string_view op) override;

private:
    struct AnimIds;
    static const AnimIds& Ids();

    // Player.cpp
    Routine RunPrepare();
    void ArmForRun();
    void Move(float dt);
    Vec3 LookPoint() const;
    void TurnTowards(Vec3 lookPoint, float dt);
    void SetBlur(bool on);
    void KeepViewClear();
    void RememberShownView();
    GameController& Manager() const;
    // PlayerAim.cpp
    void Scan();
    void CheckTap();
    bool TapOverInterface() const;
    // The view of frame `frame` as it was drawn (the oldest kept if it is older).
    CameraState ViewShownAt(unsigned long long frame) const;
    Vec3 AimPoint(Vec3 point, Vec3 aimDir) const;
    void MarkTap(const CameraState& shown, Vec3 aimDir, const RaycastHit* hit);
    GameObject* PickUpTapped(const RaycastHit* hit, const CameraState& shown, Vec2 pointer) const;
    Routine SloMo();
    // PlayerMoves.cpp
    Routine Jump();
    Routine FootHit(Ref<Animation> doorAnim);
    Routine HandHit(Ref<GameObject> hitBox);
    Routine PickUpItem(Ref<GameObject> item);
    Routine Throw(Vec3 toPoint);
    Routine FinalAnimation(Ref<GameObject> ammoBox);
    void KickDoorsAhead(float dt);
    void KickDoor(GameObject& volume);
    void ReachEndPoint(Collider& volume);
    void ReachAmmoBox(GameObject& ammoBox);
    Transform* ThrownWeaponsParent() const;
    // PlayerDamage.cpp
    Routine Dead(Vec3 bulletDir);
    void KeepStandingPose();
    void MendBody();
    // PlayerBoss.cpp
    void PrepareArena();
    Routine BossWait();
    Routine OpenPortal();
    Routine FinaleOnTime();

    Ref<sf::WeaponHolder> _weaponHolder;
    Ref<Animator> anim;
    Ref<Transform> arms;  // eased towards the body's facing, snapped towards each tap
    Ref<AudioSource> doorOpenAudio;
    Ref<AudioSource> punchAudio;
    Ref<AudioSource> stepAudio;
    Ref<PostProcessVolume> postProcVolume;  // its depth of field is the slow-motion blur
    Ref<GameObject> dropWeaponEffect;
    Ref<GameObject> portalEffect;
    Asset<Template> tapMark;                  // left where each tap landed
    std::vector<Ref<Rigidbody>> rigidBodies;  // the root's own first, then the ragdoll's
    PoseSetSrl standingPose{"Standing"};      // the ragdoll's limbs as the character starts
    Vec3 shootDir{0, 0, 0};                   // the world point 1000 deep under the last tap
    Ref<GameObject> curLookTargetGo;          // what the body turns towards
    Ref<Transform> camTr;                     // origin of every scan and aim ray
    Vec3 eyeOffset{0, 1.6f, 0};               // the camera's place in the character at rest
    Vec3 cameraRest{0, 1.6f, 0.05f};          // the camera's own local place, before any pull-back
    // The views of the last frames drawn, by frame number: a tap aims through the one
    // that was on the screen when it arrived.
    struct ShownView {
        unsigned long long frame = 0;
        CameraState view;
    };
    static constexpr size_t kShownViews = 8;
    ShownView shownViews[kShownViews];
    bool rescan = true;
    bool dead = false;
    bool in_animation = false;  // a scripted move: no scan, no taps
    bool preparing = false;     // RunPrepare is under way
    bool circleRun = false;     // in the boss arena; cleared for the next run
    // A hit was reported as fatal and the death routine has not yet set `dead`.
    bool dying = false;
    GameController* _gameManager = nullptr;  // injected; lives as long as the scene
    Ref<GameObject> bossGo;                  // the level's object tagged "Boss", looked up for every run
    // The finale runs once per run, however many times the boss reports its end.
    bool bossFinale = false;
    bool weaponUnlocked = false;
    bool portalOpening = false;
    float runFov = 0;  // the camera's own field of view, for runs outside the arena (0: not read yet)
    Ref<GameObject> runTarget;
    RoutineHandle _sloMoRoutine;
    Ref<Camera> mainCamera;
    std::vector<Collider*> scanCandidates;  // the scan's query results, kept to reuse
    DoorsAhead doors;                       // the level's doors, kicked open in time
    PickUpsInReach pickUps;                 // the weapons lying in the level
};

}  // namespace sf

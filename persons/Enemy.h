#pragma once
// The armed opponent of the levels. It stands still until the player comes within
// 10 units, then keeps turning to face the player. It never fires on its own: when
// the player's slow-motion aim picks it, its warning indicator fills, its face turns
// confused, and when the indicator is full it fires once. Any blow kills it: it goes
// limp, screams, fades to grey, counts as a kill and raises Died.
#include <vector>

#include "persons/BasePerson.h"
#include "persons/FaceController.h"
#include "persons/ShotIndicator.h"
#include "platform/Notification.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "weapons/BaseWeapon.h"

namespace sf {

class Enemy : public BasePerson {
    SF_COMPONENT(Enemy)
public:
    Notification<Enemy*> Died;  // once, at the end of death

    template <class V>
    void Visit(V& v) {
        v("_weapon", _weapon);
        v("shieldPlace", shieldPlace);
        v("helmetPlace", helmetPlace);
        v("bulletproofVestPlace", bulletproofVestPlace);
        v("_skinnedMeshRenderer", _skinnedMeshRenderer);
        v("_bodyRenderers", _bodyRenderers);
        v("shotIndicator", shotIndicator);
        v("_faceController", _faceController);
        v("screams", screams);
        v("audioS", audioS);
    }

    // The warning of `time` seconds, then one shot at the player. Works on a dormant
    // enemy too; a second call while one fills starts a second filling alongside.
    void ShotPrepare(float time);
    // Fires once at the player, unless dead (the indicator's IndicatorReady).
    void Shoot();
    void Damaged(Rigidbody* targetBody, Vec3 damageDir, bool isCritical) override;
    void SendHeadShotStatistic();
    // Limp without dying: no kill is counted and a later blow still kills.
    void Explosion(Vec3 explosionPoint);
    // Armour: a copy of the template at its place, following that bone.
    void SpawnShield(const Template& shieldOrigin);
    void SpawnHelmet(const Template& helmetOrigin);
    void SpawnBulletproofVest(const Template& bulletproofVestOrigin);

    bool IsDead() const { return dead; }
    bool IsActivated() const { return activate; }

    void Start() override;
    void Update() override;

private:
    void Dead(Rigidbody* targetBody, Vec3 damageDir);
    void TurnTowards(Vec3 playerPosition);
    void SpawnArmour(const Template& origin, Transform& place);
    Routine EnableConfusionMask(float time);
    Routine ChangeColor(float time, Color endColor);
    void SetBodyColor(Color c);

    Ref<BaseWeapon> _weapon;
    Ref<Transform> shieldPlace;
    Ref<Transform> helmetPlace;
    Ref<Transform> bulletproofVestPlace;
    Ref<MeshRenderer> _skinnedMeshRenderer;  // the body, whose own material fades
    // The body's other parts: a character built of several meshes fades as one.
    std::vector<Ref<MeshRenderer>> _bodyRenderers;
    Ref<ShotIndicator> shotIndicator;
    Ref<FaceController> _faceController;
    bool activate = false;  // the player came near; turning towards it from now on
    bool dead = false;
    std::vector<Asset<AudioClip>> screams;  // at least one
    Ref<AudioSource> audioS;
    RoutineHandle _enableConfusionMaskRoutine;
};

}  // namespace sf

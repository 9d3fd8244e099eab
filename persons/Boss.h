#pragma once
// The single large opponent of a boss level. Unlike an ordinary enemy it has health:
// `maxHp` points (100 unless the level says otherwise) shown on its bar, one lost per
// ordinary hit and three per critical one (each critical hit also flashes its glowing
// material). It fires a rocket at the player every `reloadTime` seconds (8), the first
// after `firstShotDelay` (15), turning towards the player for the 2 s before each
// shot; later boss levels raise these through the template's overrides. The hit that takes its health below zero leaves it standing; the
// next one blows it up: an explosion, the player told, the boss removed, and its
// rockets still in the air go off with it (the finale is not cut short by one).
//
// It is a person tagged "Enemy", so the level hands it the game controller with the
// enemies; the object the player circles (tagged "Boss") is another object of its
// template. Its hit boxes are off the target layer, so the player's scan never picks
// it: the player aims at it by hand while circling.
#include <vector>

#include "persons/BasePerson.h"
#include "platform/Assets.h"
#include "platform/Template.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "weapons/BossRocket.h"

namespace sf {

class Boss : public BasePerson {
    SF_COMPONENT(Boss)
public:
    template <class V>
    void Visit(V& v) {
        v("hpBar", hpBar);
        v("rocketBullet", rocketBullet);
        v("explodeEffect", explodeEffect);
        v("landingFX", landingFX);
        v("animMaterial", animMaterial);
        v("animMaterialColor", animMaterialColor);
        v("maxHp", maxHp);
        v("firstShotDelay", firstShotDelay);
        v("reloadTime", reloadTime);
    }

    void Damaged(Rigidbody* targetBody, Vec3 damageDir, bool isCritical) override;
    // Animation events of the boss's clips.
    void Landing();

    int Hp() const { return hp; }
    float ReloadTimer() const { return reloadTimer; }
    bool IsAiming() const { return isAiming; }
    bool Exploded() const { return exploded; }

    void Start() override;
    void Update() override;
    bool InvokeOperation(std::string_view op) override;

private:
    void EnableRagdoll();
    void Fire();
    void Aim(float dt);
    void BossExplode();
    Routine AnimateMaterial();
    Routine DoomedEnd();

    std::vector<Ref<Rigidbody>> rBody;  // every body on the boss, collected at start
    Ref<Animator> anim;                 // on the boss's own object
    int maxHp = 100;
    float firstShotDelay = 15;  // seconds of game time before the first rocket
    float reloadTime = 8;       // and between rockets after it
    int hp = 100;               // set from maxHp at start
    Ref<ui::Image> hpBar;
    bool isAiming = false;
    float reloadTimer = 15;                 // seconds of game time until the next rocket
    Ref<GameObject> rocketBullet;           // inactive, at the launcher: template and launch pose
    std::vector<Ref<BossRocket>> launched;  // its rockets; those still flying go off with it
    Asset<Template> explodeEffect;
    Ref<ParticleSystem> landingFX;
    Asset<Material> animMaterial;  // shared: every renderer using it flashes
    Color animMaterialColor{1, 0.3f, 0.1f, 1};
    // The boss is only removed at the end of the frame; several blows in its last
    // frame (a shotgun's pellets) must not explode it, or end the fight, twice.
    bool exploded = false;
};

}  // namespace sf

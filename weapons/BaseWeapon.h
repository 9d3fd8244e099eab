#pragma once
// What every firearm shares, the player's and the enemies' alike: the ammunition
// count (kept in the one preference "Player_Ammo", whoever holds the weapon), the
// muzzle effect and sound, the making of bullets and the BulletCreated notification.
// The kinds differ only in how one shot is made. Whoever holds a weapon calls Shoot
// with the world point to aim at; the weapon never refuses, even with no ammunition
// left (the count just goes below zero).
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Template.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"
#include "weapons/Notification.h"

namespace sf {

class BaseWeapon : public Component {
public:
    static const char* StaticTypeName() { return "BaseWeapon"; }

    Notification<> BulletCreated;  // once for every bullet made

    template <class V>
    void Visit(V& v) {
        v("_ammoCount", _ammoCount);
        v("_fireEffect", _fireEffect);
        v("_bulletTemplate", _bulletTemplate);
        v("_fireAudio", _fireAudio);
    }

    // Seconds the shot timer runs after a shot; nothing waits for it.
    virtual float ShotTimeDelay() const = 0;
    // The arms' pose for this kind: the player animator's "WeaponAnimationNum".
    virtual int GetWeaponAnimationNum() const = 0;
    // Fires at `shootPoint`. Each kind calls this first, then makes its bullets.
    virtual void Shoot(Vec3 shootPoint);
    bool CanShoot() const { return true; }

    int AmmoCount() const { return _ammoCount; }
    // Also stores the count as "Player_Ammo".
    void SetAmmoCount(int value);

    // One bullet from the muzzle, aimed at `shootPoint`.
    GameObject* InstantiateBullet(Vec3 shootPoint);
    // One bullet whose direction is turned by up to `spraySize` in world x and y.
    GameObject* ThrowBulletSprayed(Vec3 shootPoint, float spraySize);

    bool ShotTime() const { return _shotTime; }
    Vec3 MuzzlePoint() const;

    void Start() override;

protected:
    Routine ShotTimer(float time);

    int _ammoCount = 50;
    Ref<ParticleSystem> _fireEffect;  // its position is the muzzle
    Asset<Template> _bulletTemplate;
    Ref<AudioSource> _fireAudio;
    bool _shotTime = false;
};

}  // namespace sf

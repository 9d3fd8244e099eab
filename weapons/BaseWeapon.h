#pragma once
// What every firearm shares, the player's and the enemies' alike: the ammunition
// count, the magazine, the muzzle effect and sound, the making of bullets and the
// BulletCreated notification. The kinds differ only in how one shot is made. Whoever
// holds a weapon calls Shoot with the world point to aim at; the weapon never refuses,
// even with no ammunition left (the count just goes below zero).
//
// The ammunition count is the player's: only a weapon in the player's hands reads and
// writes the preference GamePrefsKeys::Player_Ammo, so an enemy's shot never changes the player's
// store. The magazine is what empties the hands: a weapon holds `_magazineSize` shots
// per hold (0: it never runs dry), and once they are spent CanShoot is false, which
// turns the player's next tap into a throw. It is never saved: every new copy of a
// weapon (a new level, a weapon picked up) starts full.
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/Template.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"

namespace sf {

class BaseWeapon : public Component {
public:
    static const char* StaticTypeName() { return "BaseWeapon"; }

    Notification<> BulletCreated;  // once for every bullet made

    template <class V>
    void Visit(V& v) {
        v("_ammoCount", _ammoCount);
        v("_magazineSize", _magazineSize);
        v("_fireEffect", _fireEffect);
        v("_bulletTemplate", _bulletTemplate);
        v("_fireAudio", _fireAudio);
        v("_shotTimeDelay", _shotTimeDelay);
    }

    // Seconds the shot timer runs after a shot; nothing waits for it.
    float ShotTimeDelay() const { return _shotTimeDelay; }
    // The arms' pose for this kind: the player animator's "WeaponAnimationNum".
    virtual int GetWeaponAnimationNum() const = 0;
    // Fires at `shootPoint`. Each kind calls this first, then makes its bullets.
    virtual void Shoot(Vec3 shootPoint);
    // False once the magazine is spent; a weapon without a magazine can always shoot.
    bool CanShoot() const { return _magazineSize <= 0 || shotsLeft > 0; }
    int MagazineSize() const { return _magazineSize; }
    int ShotsLeft() const { return shotsLeft; }

    int AmmoCount() const { return _ammoCount; }
    // In the player's hands it also stores the count as GamePrefsKeys::Player_Ammo.
    void SetAmmoCount(int value);
    // The player's weapon slot marks the weapon it makes before the weapon starts, and
    // unmarks it when it lets the weapon go.
    void SetHeldByPlayer(bool held) { heldByPlayer = held; }
    bool HeldByPlayer() const { return heldByPlayer; }

    // One bullet from the muzzle, aimed at `shootPoint`.
    GameObject* InstantiateBullet(Vec3 shootPoint);
    // One bullet whose direction is turned by up to `spraySize` in world x and y.
    GameObject* ThrowBulletSprayed(Vec3 shootPoint, float spraySize);

    bool ShotTime() const { return _shotTime; }
    Vec3 MuzzlePoint() const;

    void Awake() override;
    void Start() override;

protected:
    // Each kind gives its own shot timer length; content may set another.
    explicit BaseWeapon(float shotTimeDelay) : _shotTimeDelay(shotTimeDelay) {}
    Routine ShotTimer(float time);

    int _ammoCount = 50;
    Ref<ParticleSystem> _fireEffect;  // its position is the muzzle
    Asset<Template> _bulletTemplate;
    Ref<AudioSource> _fireAudio;
    bool _shotTime = false;
    int _magazineSize = 0;      // shots per hold; 0: no magazine
    int shotsLeft = 0;          // filled when the copy is made
    bool heldByPlayer = false;  // reads and writes GamePrefsKeys::Player_Ammo only then
    float _shotTimeDelay;       // given by the kind
};

}  // namespace sf

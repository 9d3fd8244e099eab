#pragma once
// Makes a held weapon a thrown one: WeaponThrow turns it into a spinning physics body
// flying straight at the tapped point, and its first contact (a short ray along the
// throw's direction) strikes a person's hit box, or the armour its wearer has on, like
// a bullet, or just sounds against anything else. After that it falls and lies in the
// level as an ordinary physics object, hidden when it comes to the camera's eye.
//
// The look covers the whole way the weapon fell since the last frame (SweptRay), so a
// long frame cannot carry it through a head. A throw that meets nothing (into the sky,
// off the edge of the level) is removed once `lifeTime` seconds of flight have passed
// instead of falling for ever.
#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace sf {

class Collider;
class HitBox;

class WeaponFly : public Component {
    SF_COMPONENT(WeaponFly)
public:
    float speed = 20;    // the throw's impulse: the weapon leaves at speed / mass a second
    float lifeTime = 4;  // seconds of flight before a throw that met nothing goes
    Ref<ParticleSystem> collideEffect;
    Ref<Rigidbody> weaponBody;     // kinematic while held
    Ref<Collider> weaponCollider;  // off while held; on from the first contact
    Ref<AudioSource> audioS;
    Asset<AudioClip> bodyHitSound;
    Asset<AudioClip> wallHitSound;

    template <class V>
    void Visit(V& v) {
        v("speed", speed);
        v("collideEffect", collideEffect);
        v("weaponBody", weaponBody);
        v("weaponCollider", weaponCollider);
        v("audioS", audioS);
        v("bodyHitSound", bodyHitSound);
        v("wallHitSound", wallHitSound);
        v("lifeTime", lifeTime);
    }

    void WeaponThrow(Vec3 toPoint);
    bool InFlight() const { return !impact; }

    void Update() override;

private:
    void Fly();
    void CheckContact();
    static HitBox* StruckBox(Collider& collider, Vec3 at);

    bool impact = true;  // not in flight: held, or landed
    Vec3 flyDir{0, 0, 0};
    Vec3 lookFrom{0, 0, 0};   // where the weapon was at the last look
    Vec3 throwFrom{0, 0, 0};  // where it left the hand
    float flightTime = 0;
};

}  // namespace sf

#pragma once
// The projectile of every weapon, the player's and the enemies' alike. It flies
// straight along its own forward axis, looks with a ray over the stretch each frame
// moved it and 1.2 units beyond (SweptRay), and hands what it meets to the receiver
// the collider's tag names: a person's hit box, the player, a breakable prop, a boss
// rocket, or an obstacle. A bullet does not know who fired it; the receivers decide
// what a hit means.
//
// Moving by setting the position and looking ahead with one ray is the whole cost of
// a bullet: no physics body, no per-frame search.
#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace sf {

class Bullet : public Component {
    SF_COMPONENT(Bullet)
public:
    bool bulletPass = false;  // set by the rifle: flies on through what it hits

    template <class V>
    void Visit(V& v) {
        v("speed", speed);
        v("lifeTime", lifeTime);
        v("collideEffectObstacle", collideEffectObstacle);
        v("collideEffectBody", collideEffectBody);
        v("rend", rend);
        v("audioS", audioS);
        v("bodyHitSound", bodyHitSound);
        v("wallHitSound", wallHitSound);
        v("bulletPass", bulletPass);
    }

    void Update() override;

    bool Impact() const { return impact; }
    bool CheckCollision() const { return checkCollision; }
    float Speed() const { return speed; }

private:
    void CheckHit();
    // The closest hit of this frame's look, stepping over the person a passing bullet
    // went through last.
    bool Look(Vec3 forward, RaycastHit& hit);
    static Component* PersonOf(Collider& collider);
    // Hands the hit to its receiver; true when it was a body (hit box or player).
    bool Dispatch(Collider& collider);
    Routine WaitDestroy(bool shootInBody);

    float speed = 100;                          // units per second
    float lifeTime = 1;                         // seconds of flight left
    Ref<ParticleSystem> collideEffectObstacle;  // kept inactive until a hit
    Ref<ParticleSystem> collideEffectBody;
    Ref<MeshRenderer> rend;
    Ref<AudioSource> audioS;
    Asset<AudioClip> bodyHitSound;
    Asset<AudioClip> wallHitSound;
    bool checkCollision = true;
    bool impact = false;          // stopped at a hit
    Vec3 sweepFrom{0, 0, 0};      // where the next look-ahead ray starts
    Ref<Component> passedPerson;  // a passing bullet's last person hit, left behind
    bool sweepHeld = false;       // keep sweepFrom: a passing bullet looks from its last hit
};

}  // namespace sf

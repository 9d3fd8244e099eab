#pragma once
// A person's body part as what strikes it sees it: bullets, thrown weapons, blasts,
// death volumes and the player's aim and punch. The hit box itself (HitTarget, in
// persons/) hands the blow to its person; the strikers never see the person's class.
#include "platform/Math.h"

namespace sf {

class Component;
class Rigidbody;

class HitBox {
public:
    virtual ~HitBox() = default;
    // `body` is the struck part's body (pushed by the receiver), `bulletDir` the
    // blow's direction; its length scales the push.
    virtual void BulletImpact(Rigidbody* body, Vec3 bulletDir) = 0;
    // The person the box belongs to: two boxes of one body answer the same.
    virtual Component* Person() const = 0;
    // The player is about to shoot at this box: an enemy it belongs to is warned
    // `warningTime` seconds ahead; anyone else ignores it.
    virtual void ShotPrepare(float warningTime) = 0;
};

}  // namespace sf

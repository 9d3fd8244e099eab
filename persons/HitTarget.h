#pragma once
// A hit box on a person's body part: the one entry of every blow on a person
// (bullets, thrown weapons, blasts, death volumes, the player's punch). It hands the
// blow to its person's damage operation and counts head shots on enemies. What strikes
// it sees only the HitBox face, never the person.
#include "core/HitBox.h"
#include "persons/BasePerson.h"
#include "platform/Component.h"

namespace sf {

class HitTarget : public Component, public HitBox {
    SF_COMPONENT(HitTarget)
public:
    Ref<BasePerson> controlScr;  // the person this box belongs to
    bool isCritical = false;     // passed on with every hit

    template <class V>
    void Visit(V& v) {
        v("controlScr", controlScr);
        v("isCritical", isCritical);
        v("_isHead", _isHead);
    }

    // `body` is the struck part's body (pushed by the receiver), `bulletDir` the
    // blow's direction; its length scales the push. A head hit on an enemy counts a
    // head shot, also on a dead one.
    void BulletImpact(Rigidbody* body, Vec3 bulletDir) override;
    Component* Person() const override { return controlScr.get(); }
    // Warns the box's person when it is an enemy.
    void ShotPrepare(float warningTime) override;
    bool IsHead() const { return _isHead; }

private:
    bool _isHead = false;
};

}  // namespace sf

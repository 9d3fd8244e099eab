#pragma once
// The boss's rocket. It flies straight for its first second, then homes in on a point
// 1.5 units above the player at a constant speed, turning a fixed fraction of the
// remaining angle each frame. It explodes within 2 units of the player (a hit on the
// player), when its look-ahead ray meets anything (a hit if that is the player), or
// when a bullet strikes its collider, tagged "Rocket". It explodes, and hits the
// player, once: the object only goes at the end of the frame, and the reach test, the
// ray and a bullet may all find it in that frame.
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Template.h"
#include "platform/physics/RaycastHit.h"

namespace sf {

class BossRocket : public Component {
    SF_COMPONENT(BossRocket)
public:
    Asset<Template> explosionTemplate;

    template <class V>
    void Visit(V& v) {
        v("explosionTemplate", explosionTemplate);
        v("timer", timer);
    }

    // The explosion effect where the rocket is; the rocket goes at the end of the
    // frame. Later calls do nothing.
    void Explode();
    bool Exploded() const { return exploded; }

    void Start() override;
    void Update() override;

private:
    void Home(float dt, Vec3 from);
    bool Look(Vec3 from, RaycastHit& hit) const;
    void HitPlayer();

    Ref<GameObject> player;
    float timer = 1;  // seconds until homing; keeps falling below zero
    bool exploded = false;
    Vec3 lastPosition{0, 0, 0};  // where the last frame's move began
};

}  // namespace sf

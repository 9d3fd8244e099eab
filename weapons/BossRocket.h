#pragma once
// The boss's rocket. It flies straight for its first second, then homes in on a point
// 1.5 units above the player at a constant speed, turning a fixed fraction of the
// remaining angle each frame. It explodes within 2 units of the player (a hit on the
// player), when its short look-ahead ray meets anything (a hit if that is the
// player), or when a bullet strikes its collider, tagged "Rocket".
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Template.h"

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

    // The explosion effect where the rocket is; the rocket goes at the end of the frame.
    void Explode();

    void Start() override;
    void Update() override;

private:
    void Home(float dt);
    void HitPlayer();

    Ref<GameObject> player;
    float timer = 1;  // seconds until homing; keeps falling below zero
};

}  // namespace sf

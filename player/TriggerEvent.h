#pragma once
// A volume in a level that sets something off when the player runs into it: a
// legacy animation (a door swinging, a sign falling) and a particle effect. It reacts
// every time the player enters and never switches itself off; anything else that
// enters is ignored.
#include "platform/Component.h"

namespace sf {

class Animation;
class ParticleSystem;

class TriggerEvent : public Component {
    SF_COMPONENT(TriggerEvent)
public:
    Ref<Animation> animationPlay;    // optional; plays its default clip
    Ref<ParticleSystem> effectPlay;  // optional

    template <class V>
    void Visit(V& v) {
        v("animationPlay", animationPlay);
        v("effectPlay", effectPlay);
    }

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace sf

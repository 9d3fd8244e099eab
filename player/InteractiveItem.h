#pragma once
// A weapon lying in the level. Tapping it with empty hands picks it up: the player's
// weapon slot makes the weapon of `weaponType`. Its collider carries the tag
// "InteractiveWeapon" and must be reachable by the tap ray.
#include <string_view>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Template.h"
#include "platform/animation/Animation.h"
#include "platform/graphics/ParticleSystem.h"
#include "weapons/PlayerWeapons.h"

namespace sf {

class InteractiveItem : public Component {
    SF_COMPONENT(InteractiveItem)
public:
    PlayerWeapons weaponType = PlayerWeapons::Gun;
    Asset<Template> giveUpParticles;  // made where the item was picked up
    Ref<Animation> giveUpAnimation;
    Ref<ParticleSystem> indication;  // the highlight marking the item
    bool indicateOnStart = false;    // highlight from the start

    template <class V>
    void Visit(V& v) {
        v("weaponType", weaponType);
        v("giveUpParticles", giveUpParticles);
        v("giveUpAnimation", giveUpAnimation);
        v("indication", indication);
        v("indicateOnStart", indicateOnStart);
    }

    void IndicationOn();
    // The pick-up effect; the player's pick-up removes the item itself.
    void GiveUpAnim();

    void Awake() override;
    bool InvokeOperation(std::string_view op) override;
};

}  // namespace sf

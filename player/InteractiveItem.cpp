/*
 * Plays the item's highlight, at Awake or on request, and spawns the pick-up particles where the
 * item lies.
 */
#include "player/InteractiveItem.h"

#include "platform/Engine.h"
#include "platform/graphics/ParticleSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(InteractiveItem)

void InteractiveItem::Awake() {
    if (indicateOnStart) IndicationOn();
}

void InteractiveItem::IndicationOn() { indication->Play(); }

void InteractiveItem::GiveUpAnim() { Instantiate(*giveUpParticles, transform().position(), math::Identity()); }

bool InteractiveItem::InvokeOperation(std::string_view op) {
    // Only the highlight can be started by name; GiveUpAnim needs a direct call.
    return CallOperation<InteractiveItem>(op, {{"IndicationOn", &InteractiveItem::IndicationOn}});
}

}  // namespace sf

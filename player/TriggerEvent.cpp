/*
 * Filters trigger entries by tag, then starts whichever effects are assigned.
 */
#include "player/TriggerEvent.h"

#include "core/GameConstants.h"
#include "platform/animation/Animation.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"

namespace sf {

SF_REGISTER_COMPONENT(TriggerEvent)

void TriggerEvent::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(Tags::Player)) return;
    // Each reference is optional, so one works without the other.
    if (animationPlay) animationPlay->Play();
    if (effectPlay) effectPlay->Play();
}

}  // namespace sf

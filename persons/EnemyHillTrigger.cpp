/*
 * Runs the wired actions only when the entering collider itself is tagged Player; any other entry
 * is ignored.
 */
#include "persons/EnemyHillTrigger.h"

#include "core/GameConstants.h"
#include "platform/physics/Collider.h"

namespace sf {

SF_REGISTER_COMPONENT(EnemyHillTrigger)

void EnemyHillTrigger::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(Tags::Player)) _triggerEnterAction.Invoke(this, "_triggerEnterAction");
}

}  // namespace sf

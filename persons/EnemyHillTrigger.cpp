/*
 * Filters entries by the entering collider's own tag before handing the wired bindings to the
 * event.
 */
#include "persons/EnemyHillTrigger.h"

#include "platform/physics/Collider.h"

namespace sf {

SF_REGISTER_COMPONENT(EnemyHillTrigger)

void EnemyHillTrigger::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) _triggerEnterAction.Invoke(this, "_triggerEnterAction");
}

}  // namespace sf

/*
 * Turns a living person a little towards the player each frame, and at death hands its limbs over
 * to the physics engine. Update stops as soon as Die sets deathFrame.
 */
#include "bench/busy_level/BusyPerson.h"

#include "bench/busy_level/BusyLevelController.h"
#include "bench/busy_level/Workload.h"
#include "platform/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace sf::busy {

SF_REGISTER_COMPONENT(BusyPerson)

void BusyPerson::Update() {
    if (!alive()) return;
    Transform& t = transform();
    t.SetRotation(TurnTowards(t.rotation(), t.position(), BusyLevelController::Player()));
}

void BusyPerson::Die(int frame, Vec3 kick) {
    deathFrame = frame;
    Transform& root = transform();
    for (int i = 0; i < root.childCount(); ++i) {
        auto* rb = root.GetChild(i)->gameObject().GetComponent<Rigidbody>();
        rb->isKinematic = false;
        // An impulse is divided by the body's mass, so this factor gives light and heavy limbs the
        // same velocity.
        rb->AddForce(rb->mass * kick, ForceMode::Impulse);
    }
}

float BusyPerson::MeanLimbHeight() const {
    const Transform& root = transform();
    float y = 0;
    for (int i = 0; i < root.childCount(); ++i) y += root.GetChild(i)->position().y;
    return root.childCount() ? y / float(root.childCount()) : 0.f;
}

}  // namespace sf::busy

/*
 * Flies a bullet without a body: each update moves it, casts a ray from the new position, and ends
 * it on a hit or at the age limit. Launch has to come before the first update, because the level
 * it stores supplies the physics world and receives the counts. Every ending reports to the level
 * once and destroys the object.
 */
#include "bench/busy_level/BusyShot.h"

#include "bench/busy_level/BusyLevelController.h"
#include "bench/busy_level/FrameProbe.h"
#include "bench/busy_level/Workload.h"
#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace sf::busy {

SF_REGISTER_COMPONENT(BusyShot)

void BusyShot::Launch(BusyLevelController& level, Vec3 direction) {
    level_ = &level;
    direction_ = direction;
    updates_ = 0;
}

void BusyShot::Update() {
    Transform& t = transform();
    Vec3 p = t.position() + direction_ * (kBulletSpeed * kDt);
    t.SetPosition(p);
    ++updates_;
    RaycastHit hit;
    bool met;
    {
        // The inner braces end the timer right after the ray, keeping the counting and Destroy out
        // of the query time.
        QueryTimer timer;
        met = level_->physics().Raycast(p, direction_, hit, kBulletReach, kRayMask);
    }
    if (met) {
        // Null is tested first because static geometry has no rigidbody to read isKinematic from.
        level_->CountHit(hit.rigidbody == nullptr     ? HitKind::Static
                         : hit.rigidbody->isKinematic ? HitKind::Live
                                                      : HitKind::Ragdoll);
        Destroy(&gameObject());
    } else if (updates_ >= kBulletLife) {
        level_->CountExpiry();
        Destroy(&gameObject());
    }
}

}  // namespace sf::busy

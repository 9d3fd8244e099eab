/*
 * Routes trigger entries and solid collisions into one handler, DeathEnable, which tests the
 * touched object for a breakable prop and for a hit box independently.
 */
#include "player/DeathCollider.h"

#include "core/GameConstants.h"
#include "core/HitBox.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "weapons/Destructable.h"

namespace sf {

SF_REGISTER_COMPONENT(DeathCollider)

void DeathCollider::OnTriggerEnter(Collider& other) { DeathEnable(other); }

void DeathCollider::OnCollisionEnter(const Collision& collision) { DeathEnable(*collision.collider); }

void DeathCollider::DeathEnable(Collider& other) {
    GameObject& target = other.gameObject();
    if (Destructable* prop = target.GetComponent<Destructable>()) prop->Destruct();
    // The tag is checked first because RequireComponent expects the HitBox to be there; untagged
    // colliders never get that far.
    if (other.CompareTag(Tags::HitBox))
        target.RequireComponent<HitBox>().BulletImpact(other.attachedRigidbody(), -transform().up());
}

}  // namespace sf

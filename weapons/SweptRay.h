#pragma once
// The look-ahead of everything that flies by having its position set or by physics
// (bullets, boss rockets, thrown weapons). One frame's ray runs from where the frame's
// move began, over the whole distance moved, then on for the look-ahead: a long frame
// (a slow machine, a hitch) moves a bullet metres at once, and a ray cast only from
// the new position would leave that stretch unseen, so hits would depend on the frame
// rate.
//
// A ray never hits a collider that contains its origin, so a sweep that starts inside
// what was just hit (a passing rifle bullet) leaves that collider behind.
#include "platform/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"

namespace sf {

class SweptRay {
public:
    // The closest hit on the path from `from` to `to` and then `lookAhead` further
    // along `direction` (any non-zero vector; normalised here). When the move runs
    // along `direction` (a bullet) it is one ray; otherwise (a weapon falling while it
    // looks along its throw) the moved stretch and the look-ahead are two rays.
    // `hit.distance` is measured along the whole path from `from`.
    static bool Cast(Vec3 from, Vec3 to, Vec3 direction, float lookAhead, RaycastHit& hit,
                     int layerMask = PhysicsWorld::DefaultRaycastLayers);
};

}  // namespace sf

#include "player/CameraClearance.h"

#include <cmath>
#include <vector>

#include "platform/Transform.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sf {

namespace {
bool Foreign(const Collider& c, const Transform* own) { return !own || !c.transform().IsChildOf(own); }

// A thing whose meshes are all switched off is not in the picture: a loose gun or a
// crate's board at the lens is hidden there, and its inside cannot be seen. A collider
// with no mesh of its own (a person's limb, whose skin hangs elsewhere) still counts.
bool Hidden(const Collider& c) {
    bool any = false;
    for (const MeshRenderer* r : c.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (r->enabled()) return false;
        any = true;
    }
    return any;
}

bool Counts(const Collider& c, const Transform* own) { return Foreign(c, own) && !Hidden(c); }
}  // namespace

float CameraClearance::Reach(const CameraState& view) {
    const float halfHeight = view.nearClip * std::tan(glm::radians(view.fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * view.aspect();
    return std::sqrt(view.nearClip * view.nearClip + halfHeight * halfHeight + halfWidth * halfWidth) + kMargin;
}

bool CameraClearance::Blocked(Vec3 eye, const CameraState& view, const Transform* own) {
    PhysicsWorld& physics = Physics();
    static thread_local std::vector<Collider*> near;
    physics.OverlapSphere(view.position, Reach(view), near);
    for (Collider* c : near)
        if (Counts(*c, own)) return true;
    const Vec3 toCamera = view.position - eye;
    const float length = glm::length(toCamera);
    if (length <= 1e-4f) return false;
    for (const RaycastHit& hit : physics.RaycastAll(eye, toCamera, length, PhysicsWorld::AllLayers))
        if (Counts(*hit.collider, own)) return true;
    return false;
}

float CameraClearance::PullBack(Vec3 eye, const CameraState& view, const Transform* own, float step, float maxBack) {
    CameraState moved = view;
    const Vec3 back = view.rotation * -math::Forward;
    for (float distance = 0; distance <= maxBack + 1e-5f; distance += step) {
        moved.position = view.position + back * distance;
        if (!Blocked(eye, moved, own)) return distance;
    }
    return -1;
}

}  // namespace sf

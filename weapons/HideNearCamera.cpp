/*
 * Sets a loose object's mesh renderers from its distance to the main camera, leaving them as they
 * were when there is none.
 */
#include "weapons/HideNearCamera.h"

#include "platform/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/MeshRenderer.h"

namespace sf {

SF_REGISTER_COMPONENT(HideNearCamera)

void HideNearCamera::Apply(Component& loose) {
    Camera* camera = Camera::main();
    if (!camera) return;
    const bool near = math::Distance(camera->transform().position(), loose.transform().position()) < kNearRange;
    // This writes both states, so beyond the range it also re-enables a renderer that other code
    // had disabled.
    for (MeshRenderer* r : loose.GetComponentsInChildren<MeshRenderer>(true)) r->SetEnabled(!near);
}

void HideNearCamera::Keep(GameObject& loose) {
    if (!loose.GetComponent<HideNearCamera>()) loose.AddComponent<HideNearCamera>();
}

}  // namespace sf

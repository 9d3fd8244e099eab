#include "platform/graphics/Camera.h"

#include "platform/Screen.h"
#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
    for (Camera* c : Graphics().cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

CameraState Camera::State() const {
    CameraState s;
    s.position = transform().position();
    s.rotation = transform().rotation();
    s.fieldOfView = fieldOfView;
    s.nearClip = nearClipPlane;
    s.farClip = farClipPlane;
    s.viewportSize = {float(pixelWidth()), float(pixelHeight())};
    return s;
}

CameraRay Camera::ScreenPointToRay(Vec3 p) const { return camera::ScreenPointToRay(State(), {p.x, p.y}); }
Vec3 Camera::ScreenToWorldPoint(Vec3 p) const { return camera::ScreenToWorld(State(), p); }
Vec3 Camera::WorldToScreenPoint(Vec3 p) const { return camera::WorldToScreen(State(), p); }
int Camera::pixelWidth() const { return Screen().width; }
int Camera::pixelHeight() const { return Screen().height; }

void Camera::OnEnable() { Graphics().Register(this); }
void Camera::OnDisable() { Graphics().Unregister(this); }

}  // namespace sf

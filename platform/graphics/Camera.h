#pragma once
// A camera. The main camera is the active, enabled camera tagged "MainCamera"; the
// game aims with it: ScreenPointToRay for taps, WorldToScreenPoint for the bot and
// markers. Screen points are pixels, origin at the bottom left, z = distance in front
// of the camera along its forward axis.
#include "platform/Component.h"
#include "platform/render/CameraMath.h"

namespace sf {

class Camera : public Component {
    SF_COMPONENT(Camera)
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500.f;
    Color backgroundColor{0.55f, 0.7f, 0.85f, 1.f};

    template <class V>
    void Visit(V& v) {
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("backgroundColor", backgroundColor);
    }

    // The main camera, or null.
    static Camera* main();

    CameraState State() const;
    CameraRay ScreenPointToRay(Vec3 screenPoint) const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    int pixelWidth() const;
    int pixelHeight() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sf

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
    // What the picture is drawn from: State() moved by the shake, if one runs.
    CameraState RenderState() const;

    // A short shake of the picture, for a kill or a blast: up to `amplitude` world
    // units sideways and up at first, fading to nothing over `seconds` of real time
    // (it runs through slow motion and pauses alike). Only the picture shakes: taps
    // and the bot aim through State(), which stays still. A stronger shake replaces a
    // weaker one still running; a weaker one leaves it be.
    void Shake(float amplitude, float seconds);
    // How far the picture is moved now (zero once the shake is over).
    Vec3 ShakeOffset() const;
    CameraRay ScreenPointToRay(Vec3 screenPoint) const;
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;
    Vec3 WorldToScreenPoint(Vec3 worldPoint) const;
    int pixelWidth() const;
    int pixelHeight() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float ShakeAmplitudeNow(double now) const;

    float shakeAmplitude_ = 0;
    float shakeSeconds_ = 0;
    double shakeStart_ = 0;  // unscaled time
};

}  // namespace sf

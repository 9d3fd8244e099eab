/*
 * Builds a CameraState from the component's fields, its transform and the screen size, and answers
 * the point conversions from it. Shake only records an amplitude, a length and a start time; the
 * offset is worked out from the clock on each query, so nothing needs a per-frame update. OnEnable
 * and OnDisable register the camera with Graphics(), whose list main() searches.
 */
#include "platform/graphics/Camera.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
    // With several tagged cameras the first in the list wins.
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

CameraState Camera::RenderState() const {
    CameraState s = State();
    s.position += ShakeOffset();
    return s;
}

namespace {
double Now() { return Engine::Exists() ? Engine::Get().time().unscaledTime : 0.0; }
}  // namespace

float Camera::ShakeAmplitudeNow(double now) const {
    double t = now - shakeStart_;
    if (shakeSeconds_ <= 0 || t < 0 || t >= shakeSeconds_) return 0.f;
    // The fade is squared: halfway through a shake of amplitude 0.4, a quarter of it is left, 0.1.
    float fade = 1.f - float(t) / shakeSeconds_;
    return shakeAmplitude_ * fade * fade;  // eases out: most of the kick is at once
}

void Camera::Shake(float amplitude, float seconds) {
    double now = Now();
    // Compares with what is left of the running shake, not its starting strength: 0.2 replaces a
    // 0.4 shake that has faded to 0.1.
    if (amplitude <= 0 || seconds <= 0 || amplitude < ShakeAmplitudeNow(now)) return;
    shakeAmplitude_ = amplitude;
    shakeSeconds_ = seconds;
    shakeStart_ = now;
}

Vec3 Camera::ShakeOffset() const {
    double now = Now();
    float a = ShakeAmplitudeNow(now);
    if (a <= 0) return Vec3(0);
    // Two sines of unrelated rates per axis: a jitter that does not repeat within a
    // shake, and the same on every run.
    float t = float(now - shakeStart_);
    // The weights 0.6 and 0.4 add up to 1, so neither axis moves further than the current
    // amplitude.
    float x = 0.6f * std::sin(t * 83.f) + 0.4f * std::sin(t * 131.f + 1.7f);
    float y = 0.6f * std::sin(t * 97.f + 0.9f) + 0.4f * std::sin(t * 149.f + 2.3f);
    Quat r = transform().rotation();
    return (r * math::Right) * (a * x) + (r * math::Up) * (a * y);
}

CameraRay Camera::ScreenPointToRay(Vec3 p) const { return camera::ScreenPointToRay(State(), {p.x, p.y}); }
Vec3 Camera::ScreenToWorldPoint(Vec3 p) const { return camera::ScreenToWorld(State(), p); }
Vec3 Camera::WorldToScreenPoint(Vec3 p) const { return camera::WorldToScreen(State(), p); }
int Camera::pixelWidth() const { return Screen().width; }
int Camera::pixelHeight() const { return Screen().height; }

void Camera::OnEnable() { Graphics().Register(this); }
void Camera::OnDisable() { Graphics().Unregister(this); }

}  // namespace sf

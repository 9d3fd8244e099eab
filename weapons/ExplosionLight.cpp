#include "weapons/ExplosionLight.h"

#include "platform/Engine.h"
#include "platform/graphics/Light.h"

namespace sf {

SF_REGISTER_COMPONENT(ExplosionLight)

namespace {
constexpr float kOutIntensity = 0.1f;  // dim enough to pass for dark
}  // namespace

// The factor is clamped, so a long frame puts the light out at once.
void ExplosionLight::Update() {
    Light& light = *lightSource;
    light.intensity = math::Lerp(light.intensity, 0.f, lightDisableSpeed * Time().deltaTime);
    if (light.intensity <= kOutIntensity) gameObject().SetActive(false);
}

}  // namespace sf

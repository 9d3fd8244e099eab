#include "platform/graphics/PostProcessVolume.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(PostProcessVolume)
SF_REGISTER_COMPONENT(RenderSettings)

float PostProcessVolume::FocusDistance(Vec3 cameraPosition, Vec3 cameraForward) const {
    GameObject* target = focusTarget_.get();
    if (!target) return depthOfField.focusDistance;
    // Behind the camera nothing is seen: a small distance keeps the blur formula sane.
    return std::max(glm::dot(target->transform().position() - cameraPosition, cameraForward), 0.1f);
}

void PostProcessVolume::OnEnable() { Graphics().Register(this); }
void PostProcessVolume::OnDisable() { Graphics().Unregister(this); }
void RenderSettings::OnEnable() { Graphics().Register(this); }
void RenderSettings::OnDisable() { Graphics().Unregister(this); }

}  // namespace sf

#include "platform/graphics/PostProcessVolume.h"

#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(PostProcessVolume)
SF_REGISTER_COMPONENT(RenderSettings)

void PostProcessVolume::OnEnable() { Graphics().Register(this); }
void PostProcessVolume::OnDisable() { Graphics().Unregister(this); }
void RenderSettings::OnEnable() { Graphics().Register(this); }
void RenderSettings::OnDisable() { Graphics().Unregister(this); }

}  // namespace sf

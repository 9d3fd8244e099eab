/*
 * Enabling a light adds it to the graphics system's list; disabling it removes it.
 */
#include "platform/graphics/Light.h"

#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(Light)

void Light::OnEnable() { Graphics().Register(this); }
void Light::OnDisable() { Graphics().Unregister(this); }

}  // namespace sf

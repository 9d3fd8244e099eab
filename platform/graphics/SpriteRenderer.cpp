/*
 * Enabling a sprite adds it to the graphics system's list; disabling it removes it.
 */
#include "platform/graphics/SpriteRenderer.h"

#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::OnEnable() { Graphics().Register(this); }
void SpriteRenderer::OnDisable() { Graphics().Unregister(this); }

}  // namespace sf

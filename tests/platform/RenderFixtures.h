#pragma once
// The hidden GL context that rendering tests draw into. SDL's offscreen driver is
// chosen before SDL starts, so no display is needed and none is used by accident.
#include <cstdlib>
#include <memory>

#include "platform/render/GraphicsContext.h"

namespace sf::test {

// Throws when this machine cannot render; the test then fails with the reason.
inline std::unique_ptr<GraphicsContext> OpenOffscreenContext(GraphicsSettings settings, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    settings.width = width;
    settings.height = height;
    settings.visible = false;
    settings.vsync = false;
    return std::make_unique<GraphicsContext>(settings);
}

}  // namespace sf::test

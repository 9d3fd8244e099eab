#pragma once
// The one place the OpenGL headers come in. We compile against the OpenGL ES 3.0
// entry points; on a desktop GL 3.3 core context the same functions dispatch through
// libglvnd, so one set of calls serves both kinds of context.
#include <GLES3/gl3.h>

namespace sf::gl {

// Logs (once per distinct place) any GL error raised since the last check, naming
// `where`. Cheap enough to call after each render pass.
void CheckError(const char* where);

}  // namespace sf::gl

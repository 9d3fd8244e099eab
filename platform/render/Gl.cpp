#include "platform/render/Gl.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/Log.h"

namespace sf::gl {

#if defined(__EMSCRIPTEN__) && defined(NDEBUG)
// In the browser each check waits on the GPU process, three times a frame: release
// pages go without; debug pages keep them.
void CheckError(const char*) {}
#else
void CheckError(const char* where) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return;
    while (glGetError() != GL_NO_ERROR) {}
    // A broken pass repeats every frame; one line per place is enough to find it.
    static std::set<std::string> reported;
    if (!reported.insert(where).second) return;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", error);
    Log::Write(std::string("GL error ") + code + " after " + where);
}
#endif

}  // namespace sf::gl

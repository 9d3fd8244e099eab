/*
 * Opens an SDL window, gives it an OpenGL context and records what the driver supplied. The
 * constructor works in a fixed order: video subsystem, window attributes, window, context, then
 * the swap interval and version strings, which need a current context. TryCreateContext runs for
 * ES and, if that gives nothing, for desktop core. ReadPixels copies the default framebuffer into
 * an Image, and the destructor undoes the set-up in reverse.
 */
#include "platform/render/GraphicsContext.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>
#endif

#include <cstring>
#include <set>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/render/Gl.h"

namespace sf {
namespace {

std::string DriverName() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "none";
}

#ifndef __EMSCRIPTEN__
std::set<std::string> LoadedModules() {
    std::set<std::string> modules;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is reported with an empty name, so it stays out of the set.
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
            return 0;
        },
        &modules);
    return modules;
}

// The GL driver stays loaded once a context has used it. Unloading it when the last
// context goes would leave its caches unreachable, which leak checkers report as our
// leaks, and the next context (tests make several) would pay to load it again.
void KeepNewModulesLoaded(const std::set<std::string>& before) {
    // RTLD_NOLOAD loads nothing new: it only finds a module already in memory, which RTLD_NODELETE
    // then marks to stay.
    for (const std::string& module : LoadedModules())
        if (!before.count(module)) dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#endif

std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

#ifndef __EMSCRIPTEN__
void GraphicsContext::TuneHeapForRendering() {
    // In bytes: the top of the heap is given back only once over 256 MiB is free there, and each
    // growth asks for 64 MiB extra.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 64 << 20);
}
#endif

GraphicsContext::GraphicsContext(const GraphicsSettings& settings) {
#ifndef __EMSCRIPTEN__
    // Taken before SDL starts video, since that step and creating the context can both load driver
    // libraries.
    std::set<std::string> modulesBefore = LoadedModules();
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("graphics: cannot start SDL video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    // The depth buffer must be asked for before the window exists.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_) {
        // Copied at once, because later SDL calls can replace the error text.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("graphics: cannot open a " + std::to_string(settings.width) + "x" +
                                 std::to_string(settings.height) + " window: " + reason);
    }
    std::string esError, coreError;
    bool made = settings.allowEs && TryCreateContext(true);
    // Read before the core attempt, whose own failure would overwrite it.
    if (!made) esError = settings.allowEs ? SDL_GetError() : "not allowed";
    if (!made && settings.allowCore) made = TryCreateContext(false);
    if (!made) {
        coreError = settings.allowCore ? SDL_GetError() : "not allowed";
        // A constructor that throws gets no destructor call, so the window and subsystem are
        // released here.
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("graphics: no OpenGL context (ES 3.0: " + esError + "; GL 3.3 core: " + coreError +
                                 ") on video driver '" + DriverName() + "'");
    }
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        Log::Write(std::string("graphics: no vsync on this display (") + SDL_GetError() + ")");
#ifndef __EMSCRIPTEN__
    KeepNewModulesLoaded(modulesBefore);
#endif
    version_ = GlString(GL_VERSION);
    renderer_ = GlString(GL_RENDERER);
    isEs_ = version_.find("OpenGL ES") != std::string::npos;
    Log::Write("graphics: " + version_ + " on " + renderer_ + " (" + DriverName() + ")");
}

bool GraphicsContext::TryCreateContext(bool es) {
    // SDL keeps these attributes between calls, so each attempt sets all three; otherwise the core
    // attempt would still ask for ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    // On success SDL also makes the context current, which the constructor's later GL calls rely
    // on.
    context_ = SDL_GL_CreateContext(window_);
    return context_ != nullptr;
}

GraphicsContext::~GraphicsContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize GraphicsContext::drawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

PixelSize GraphicsContext::windowSize() const {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

void GraphicsContext::Present() { SDL_GL_SwapWindow(window_); }

void GraphicsContext::Finish() { glFinish(); }

Image GraphicsContext::ReadPixels() const {
    PixelSize size = drawableSize();
    Image image(size.width, size.height);
    // Stays bound afterwards, so a caller drawing to another framebuffer must bind it again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows must be packed without gaps to fit the image. With an alignment of 8 left set, a 541
    // pixel row of 2164 bytes would be padded to 2168.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL hands rows bottom first; images keep the top row first.
    size_t row = size_t(size.width) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows in pairs from the outside in. With height 5, rows 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < size.height / 2; ++y) {
        uint8_t* top = &image.rgba[size_t(y) * row];
        uint8_t* bottom = &image.rgba[size_t(size.height - 1 - y) * row];
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return image;
}

void GraphicsContext::WritePng(const std::string& path) const { ReadPixels().WritePng(path); }

}  // namespace sf

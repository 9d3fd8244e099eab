#pragma once
// The game's window and its OpenGL context. Asks for OpenGL ES 3.0 first (what phones
// have) and falls back to desktop GL 3.3 core where ES is missing; the renderer's
// shaders build on either. Works with a real display, under xvfb, and under
// SDL_VIDEODRIVER=offscreen (an EGL pbuffer, no X server), which is how tests and
// headless captures run. Screen captures come back as an Image.
#include <string>

#include "platform/render/Image.h"

struct SDL_Window;

namespace sf {

struct GraphicsSettings {
    std::string title = "Slowfire";
    int width = 540;  // window size in screen units; portrait like a phone
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool visible = true;
    bool allowEs = true;    // false forces desktop GL 3.3 core
    bool allowCore = true;  // false forbids the desktop fallback
};

struct PixelSize {
    int width = 0, height = 0;
};

class GraphicsContext {
public:
    // Opens the window and makes its context current. Throws std::runtime_error saying
    // which step failed and SDL's reason (no display, no GL driver, ...).
    explicit GraphicsContext(const GraphicsSettings& settings = {});
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

#ifndef __EMSCRIPTEN__
    // Software GL makes glibc trim and regrow the heap every frame, which triples the
    // frame time; call once at start-up, before the first frame. (The browser's
    // allocator is not glibc's.)
    static void TuneHeapForRendering();
#endif

    // Pixels to draw into, which is more than windowSize() on high-DPI screens.
    PixelSize drawableSize() const;
    PixelSize windowSize() const;
    // GL_VERSION, e.g. "OpenGL ES 3.2 Mesa 22.3.6", and GL_RENDERER.
    const std::string& versionString() const { return version_; }
    const std::string& rendererString() const { return renderer_; }
    bool isEs() const { return isEs_; }

    void Present();
    // Waits until every GL command so far has been carried out. With software GL the
    // drawing itself happens here, so benchmarks call it to time whole frames.
    void Finish();
    // The default framebuffer's pixels as an RGBA image, top row first. Call after
    // drawing and before Present(): after a swap the back buffer holds nothing useful.
    Image ReadPixels() const;
    // ReadPixels() written as a PNG. Throws std::runtime_error naming the file.
    void WritePng(const std::string& path) const;

    SDL_Window* window() const { return window_; }

private:
    bool TryCreateContext(bool es);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    std::string version_;
    std::string renderer_;
    bool isEs_ = false;
};

}  // namespace sf

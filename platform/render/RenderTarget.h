#pragma once
// An offscreen framebuffer with a colour texture and, if asked, a depth texture that
// later passes can read. The post effect renders the scene into one and blurs through
// two more at a quarter of its size.
#include "platform/render/Gl.h"

namespace sf {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget() { Free(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)makes the target at this size when it differs. Throws std::runtime_error
    // naming `name` when GL reports the framebuffer incomplete.
    void Resize(const char* name, int width, int height, bool withDepth);
    // Binds it for drawing, over its whole area.
    void Bind() const;
    // Binds it as the source of glBlitFramebuffer.
    void BindForReading() const;
    void BindColor(int unit) const;
    void BindDepth(int unit) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Free();

    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace sf

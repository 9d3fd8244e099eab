/*
 * Creates, binds and frees the framebuffer and textures behind one offscreen target. Resize() must
 * have run before a bind is of use, since until then every handle is 0. The handles also serve as
 * state: a nonzero depth_ is how the target knows it was made with depth.
 */
#include "platform/render/RenderTarget.h"

#include <stdexcept>
#include <string>

namespace sf {
namespace {

// Leaves the new texture bound on whichever unit is active, and its contents undefined until
// something is drawn. The caller owns the name returned.
GLuint MakeTexture(GLint format, int width, int height, GLenum pixelFormat, GLenum type) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, pixelFormat, type, nullptr);
    // ES 3.0 allows only nearest filtering on depth textures read without comparison.
    GLint filter = pixelFormat == GL_DEPTH_COMPONENT ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter expects mipmaps; with only level 0 present, the texture would
    // be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping keeps a blur sample past one edge from picking up colour from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void BindTexture(GLuint texture, int unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

void RenderTarget::Resize(const char* name, int width, int height, bool withDepth) {
    // Cheap to call every frame. A change in withDepth alone also rebuilds, and a new target is 0
    // x 0, so its first real size always does.
    if (width == width_ && height == height_ && (depth_ != 0) == withDepth) return;
    Free();
    width_ = width;
    height_ = height;
    color_ = MakeTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE);
    if (withDepth) depth_ = MakeTexture(GL_DEPTH_COMPONENT24, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (withDepth) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error(std::string(name) + " target incomplete at " + std::to_string(width) + "x" +
                                 std::to_string(height) + " (status " + std::to_string(status) + ")");
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

// The draw framebuffer and viewport stay as they were, so a caller can pick a different
// destination for the blit.
void RenderTarget::BindForReading() const { glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_); }

void RenderTarget::BindColor(int unit) const { BindTexture(color_, unit); }
void RenderTarget::BindDepth(int unit) const { BindTexture(depth_, unit); }

void RenderTarget::Free() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteTextures(1, &depth_);
    // Zeroed handles make a second call harmless, and the zeroed size makes the next Resize()
    // build again.
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace sf

#pragma once
// A 2D RGBA texture on the GPU, made from an Image (top row first, so texture
// coordinate v = 0 is the picture's top). Sprites, particles and the interface's
// images all sample these.
#include "platform/render/Gl.h"
#include "platform/render/Image.h"

namespace sf {

class Texture {
public:
    // `smooth`: bilinear filtering with mipmaps; otherwise nearest, for pixel art.
    explicit Texture(const Image& image, bool smooth = true);  // needs a current GL context
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    void Bind(int unit) const;
    GLuint id() const { return texture_; }  // for ImGui's draw lists
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint texture_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace sf

#pragma once
// Every texture the renderer can draw with, by id. Id 0 is a 1x1 white texture, so
// "no texture" and a plain colour are the same draw.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/Texture.h"

namespace sf {

class TextureLibrary {
public:
    TextureLibrary();  // needs a current GL context

    TextureId Add(const Image& image, bool smooth = true);
    // Loads a PNG. Throws std::runtime_error naming the file when it cannot be read.
    TextureId Load(const std::string& path, bool smooth = true);
    // The texture with `id`; an unknown id gives the white one.
    const Texture& Get(TextureId id) const;

private:
    std::vector<std::unique_ptr<Texture>> textures_;
};

}  // namespace sf

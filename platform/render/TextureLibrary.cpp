/*
 * Keeps textures in a list whose indices are their ids. None is removed, so an id stays valid as
 * long as the library.
 */
#include "platform/render/TextureLibrary.h"

namespace sf {

TextureLibrary::TextureLibrary() {
    Image white(1, 1);
    white.SetPixel(0, 0, {255, 255, 255, 255});
    // Must be the first Add: it takes id 0, which Get falls back to.
    Add(white, false);
}

TextureId TextureLibrary::Add(const Image& image, bool smooth) {
    textures_.push_back(std::make_unique<Texture>(image, smooth));
    return TextureId(textures_.size() - 1);
}

TextureId TextureLibrary::Load(const std::string& path, bool smooth) { return Add(Image::LoadPng(path), smooth); }

const Texture& TextureLibrary::Get(TextureId id) const { return *textures_[id < textures_.size() ? id : 0]; }

}  // namespace sf

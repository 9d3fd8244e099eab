/*
 * Reads and writes single pixels of an in-memory RGBA image and converts whole images from and to
 * files through stb, turning failures into exceptions.
 */
#include "platform/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/OutputFile.h"

namespace sf {

Rgba8 Image::Pixel(int x, int y) const {
    // Widened to size_t before multiplying, so big images do not overflow int. Coordinates are not
    // checked. At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Rgba8 c) {
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Image Image::LoadPng(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The 4 makes stb return RGBA whatever the file holds; `channels` gets the file's own count.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        throw std::runtime_error(path + ": cannot read image (" + (reason ? reason : "unknown reason") + ")");
    }
    Image image(w, h);
    std::memcpy(image.rgba.data(), data, image.rgba.size());
    stbi_image_free(data);
    return image;
}

void Image::WritePng(const std::string& path) const {
    if (empty()) throw std::runtime_error(path + ": cannot write an empty image");
    // Encoded in memory and written by WriteOutputFile: stb's own file writing does
    // not check its close, so a full disk would pass for a picture written.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb takes; the string travels
    // through `to`.
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), size_t(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error(path + ": cannot encode the picture as PNG");
    if (std::string error; !WriteOutputFile(path, png, error)) throw std::runtime_error(error);
}

}  // namespace sf

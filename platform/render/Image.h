#pragma once
// An RGBA picture in memory, 8 bits a channel, top row first (the order of image
// files and of texture uploads). Screenshots, PNG files and the shapes we rasterise
// in code all meet here, so none of them needs a GL context.
#include <cstdint>
#include <string>
#include <vector>

namespace sf {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    // (x, y) from the top-left corner, as in image files.
    Rgba8 Pixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 c);
    // (x, y) from the bottom-left corner, the engine's screen convention.
    Rgba8 ScreenPixel(int x, int y) const { return Pixel(x, height - 1 - y); }

    // Reads a PNG (or any format stb_image knows) as RGBA. Throws std::runtime_error
    // naming the file and the reason when it cannot.
    static Image LoadPng(const std::string& path);
    // Writes a PNG. Throws std::runtime_error naming the file when it cannot.
    void WritePng(const std::string& path) const;
};

}  // namespace sf

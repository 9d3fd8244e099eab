#include "platform/render/ShapeTexture.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Coverage of a pixel whose centre is `d` pixels outside the edge (negative inside):
// a one-pixel ramp centred on the edge.
float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Distance to a heart with its tip at the origin and its lobes up, in its own units:
// two circles on the upper diagonal, a wedge below them.
float HeartDistance(float x, float y) {
    x = std::abs(x);
    if (y + x > 1.f) return Length(x - 0.25f, y - 0.75f) - std::sqrt(2.f) / 4.f;
    float toTop = Length(x, y - 1.f);
    float along = 0.5f * std::max(x + y, 0.f);
    float toDiagonal = Length(x - along, y - along);
    return std::min(toTop, toDiagonal) * (x - y > 0 ? 1.f : -1.f);
}

}  // namespace

template <class CoverageFn>
Image ShapeTexture::Rasterise(int width, int height, CoverageFn coverage) {
    Image image(std::max(width, 1), std::max(height, 1));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            float alpha = coverage(float(x) + 0.5f, float(y) + 0.5f);
            image.SetPixel(x, y, {255, 255, 255, ToByte(alpha)});
        }
    return image;
}

Image ShapeTexture::Circle(int size) {
    float r = float(size) * 0.5f;
    return Rasterise(size, size, [r](float x, float y) { return Coverage(Length(x - r, y - r) - r); });
}

Image ShapeTexture::Ring(int size, float thickness) {
    float r = float(size) * 0.5f;
    float mid = r - thickness * 0.5f;
    return Rasterise(size, size, [=](float x, float y) {
        return Coverage(std::abs(Length(x - r, y - r) - mid) - thickness * 0.5f);
    });
}

Image ShapeTexture::Heart(int size) {
    // The heart spans 1.207 units across and 1.104 up; scale it to the width with a
    // pixel to spare and centre it vertically (image rows grow downwards).
    const float halfWidth = 0.25f + std::sqrt(2.f) / 4.f;
    const float top = 0.75f + std::sqrt(2.f) / 4.f;
    float unitsPerPixel = 2.f * halfWidth / std::max(float(size) - 2.f, 1.f);
    float c = float(size) * 0.5f;
    return Rasterise(size, size, [=](float x, float y) {
        float hx = (x - c) * unitsPerPixel;
        float hy = (c - y) * unitsPerPixel + top * 0.5f;
        return Coverage(HeartDistance(hx, hy) / unitsPerPixel);
    });
}

Image ShapeTexture::RoundedBox(int width, int height, float radius) {
    float hx = float(width) * 0.5f, hy = float(height) * 0.5f;
    radius = std::clamp(radius, 0.f, std::min(hx, hy));
    return Rasterise(width, height, [=](float x, float y) {
        float qx = std::abs(x - hx) - (hx - radius);
        float qy = std::abs(y - hy) - (hy - radius);
        float outside = Length(std::max(qx, 0.f), std::max(qy, 0.f));
        float inside = std::min(std::max(qx, qy), 0.f);
        return Coverage(outside + inside - radius);
    });
}

Image ShapeTexture::SoftCircle(int size) {
    float r = float(size) * 0.5f;
    return Rasterise(size, size, [r](float x, float y) {
        float t = std::clamp(1.f - Length(x - r, y - r) / r, 0.f, 1.f);
        return t * t * (3.f - 2.f * t);
    });
}

}  // namespace sf

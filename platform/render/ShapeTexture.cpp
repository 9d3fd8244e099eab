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

// Distance to an equilateral triangle, point up (y up), centred on its centroid, with
// sides 2 * halfSide long.
float TriangleDistance(float x, float y, float halfSide) {
    const float k = std::sqrt(3.f);
    x = std::abs(x) - halfSide;
    y = y + halfSide / k;
    if (x + k * y > 0.f) {
        float nx = (x - k * y) * 0.5f, ny = (-k * x - y) * 0.5f;
        x = nx;
        y = ny;
    }
    x -= std::clamp(x, -2.f * halfSide, 0.f);
    return -Length(x, y) * (y < 0.f ? -1.f : 1.f);
}

// Distance to the segment from (x0, y0) to (x1, y1), less `radius`: a capsule.
float CapsuleDistance(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    float dx = x1 - x0, dy = y1 - y0;
    float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / std::max(dx * dx + dy * dy, 1e-6f), 0.f, 1.f);
    return Length(x - x0 - t * dx, y - y0 - t * dy) - radius;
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

Image ShapeTexture::Warning(int size) {
    const float s = float(size);
    const float round = s * 0.08f;
    const float halfSide = (s - 2.f) * 0.5f - round;
    // The triangle's box is centred on the picture: its centroid sits a sixth of its
    // height below the box's middle.
    const float k = std::sqrt(3.f);
    const float c = s * 0.5f, centroidDrop = halfSide * k / 6.f;
    return Rasterise(size, size, [=](float x, float y) {
        float px = x - c, py = (c - y) + centroidDrop;  // y up, from the centroid
        float sign = Coverage(TriangleDistance(px, py, halfSide) - round);
        float bar = CapsuleDistance(px, py, 0, s * 0.27f, 0, s * 0.07f, s * 0.055f);
        float dot = Length(px, py + s * 0.1f) - s * 0.055f;
        return sign * (1.f - Coverage(std::min(bar, dot)));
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

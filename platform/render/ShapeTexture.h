#pragma once
// Small pictures drawn in code from vector shapes: hearts for lives, circles and rings
// for buttons and crosshairs, rounded boxes for panels, a soft dot for particles.
// Each is white with anti-aliased alpha so the user tints it; edges are found from a
// signed distance per pixel, so any size stays smooth. Pure CPU: the result is an
// Image, and turning it into a GL texture is someone else's job (Texture).
#include "platform/render/Image.h"

namespace sf {

class ShapeTexture {
public:
    // A filled disc touching the edges of a size x size picture.
    static Image Circle(int size);
    // A circle outline `thickness` pixels wide, its outer edge touching the picture's.
    static Image Ring(int size, float thickness);
    // A heart, point down, filling the picture's width.
    static Image Heart(int size);
    // A width x height box with corners of `radius` pixels.
    static Image RoundedBox(int width, int height, float radius);
    // A disc whose alpha falls smoothly from 1 at the centre to 0 at the edge.
    static Image SoftCircle(int size);
    // A warning sign: a triangle, point up, with rounded corners and an exclamation
    // mark cut out of it, filling the picture's width. Its outline alone tells it from
    // the round markers, whatever its colour.
    static Image Warning(int size);

private:
    template <class CoverageFn>
    static Image Rasterise(int width, int height, CoverageFn coverage);
};

}  // namespace sf

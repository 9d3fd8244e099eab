#pragma once
// The shapes an Image draws, as convex polygons in screen pixels, and the part of
// them a fill shows: a bar is the shape cut by one straight line, a radial timer the
// shape cut into wedges around the rect's centre (none wider than half a turn, so
// every piece stays convex and can be drawn as a fan). Pure geometry: no GL.
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace sf::ui {

class FillGeometry {
public:
    using Polygon = std::vector<Vec2>;

    static Polygon RectPolygon(const UiRect& r);
    // Corners of `radius` pixels, each drawn with `segments` straight pieces.
    static Polygon RoundedRectPolygon(const UiRect& r, float radius, int segments);

    // The pieces of `shape` (convex, inside `rect`) that a fill of `amount` shows;
    // `out` is emptied first. No pieces for an amount of 0; the whole shape for 1 or
    // for FillMethod::None.
    static void Pieces(const Polygon& shape, const UiRect& rect, FillMethod method, int origin, bool clockwise,
                       float amount, std::vector<Polygon>& out);

    // Keeps the part of `in` where dot(p - point, normal) >= 0.
    static void ClipHalfPlane(const Polygon& in, Vec2 point, Vec2 normal, Polygon& out);
    // Positive for counter-clockwise points (y up).
    static float SignedArea(const Polygon& p);

private:
    static void RadialPieces(const Polygon& shape, const UiRect& rect, int origin, bool clockwise, float amount,
                             std::vector<Polygon>& out);
};

}  // namespace sf::ui

/*
 * Builds convex outlines and cuts them down to the part a fill shows. Pieces settles the empty and
 * full cases first, then makes one half-plane cut for a bar or hands over to RadialPieces, which
 * makes two cuts per wedge. Both rely on the shape being convex, as a cut then leaves a single
 * convex polygon.
 */
#include "platform/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace sf::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

float Side(Vec2 p, Vec2 point, Vec2 normal) { return glm::dot(p - point, normal); }

// Where a radial fill starts: bottom, right, top, left.
Vec2 RadialStart(int origin) {
    // The remainder of a negative number is negative in C++, so 4 is added: -1 gives 3, the left.
    switch (((origin % 4) + 4) % 4) {
        case 1: return {1, 0};
        case 2: return {0, 1};
        case 3: return {-1, 0};
        default: return {0, -1};
    }
}

// `d` turned by `angle` radians along the sweep (clockwise is negative with y up).
Vec2 Turn(Vec2 d, float angle, bool clockwise) {
    float a = clockwise ? -angle : angle;
    float c = std::cos(a), s = std::sin(a);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

}  // namespace

FillGeometry::Polygon FillGeometry::RectPolygon(const UiRect& r) {
    return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
}

FillGeometry::Polygon FillGeometry::RoundedRectPolygon(const UiRect& r, float radius, int segments) {
    // Arcs may take at most half the shorter side, or they would overlap: in a 100x40 rect a
    // radius of 30 becomes 20.
    radius = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
    if (radius <= 0 || segments < 1) return RectPolygon(r);
    // Corner centres counter-clockwise from the bottom right, each arc a quarter turn.
    const Vec2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius},
                             {r.x + radius, r.y + radius}};
    Polygon out;
    out.reserve(size_t(4 * (segments + 1)));
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 runs from -90 to 0 degrees, corner 1 from 0 to 90, and so on, which keeps the
        // outline counter-clockwise.
        float start = -kPi * 0.5f + kPi * 0.5f * float(corner);
        for (int i = 0; i <= segments; ++i) {
            float a = start + kPi * 0.5f * float(i) / float(segments);
            out.push_back(centres[corner] + radius * Vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

// Walks the edges, keeping points on the inner side and adding one where an edge crosses the line.
// `out` must not be the same polygon as `in`, since it is cleared before `in` is read.
void FillGeometry::ClipHalfPlane(const Polygon& in, Vec2 point, Vec2 normal, Polygon& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        Vec2 a = in[i], b = in[(i + 1) % in.size()];
        float sa = Side(a, point, normal), sb = Side(b, point, normal);
        if (sa >= 0) out.push_back(a);
        // The signs differ here, so the divisor cannot be zero. With sa = 3 and sb = -1 the
        // crossing lies 3/4 of the way from a to b.
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    // Fewer than three points enclose no area; callers test for an empty result.
    if (out.size() < 3) out.clear();
}

float FillGeometry::SignedArea(const Polygon& p) {
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

void FillGeometry::Pieces(const Polygon& shape, const UiRect& rect, FillMethod method, int origin, bool clockwise,
                          float amount, std::vector<Polygon>& out) {
    out.clear();
    // Written so that NaN fails the comparison and becomes 0, which shows nothing.
    amount = amount > 0 ? std::min(amount, 1.f) : 0.f;
    if (method == FillMethod::None || amount >= 1) {
        out.push_back(shape);
        return;
    }
    if (amount <= 0) return;
    if (method == FillMethod::Radial360) {
        RadialPieces(shape, rect, origin, clockwise, amount, out);
        return;
    }
    Vec2 point, normal;
    if (method == FillMethod::Horizontal) {
        bool fromRight = origin == 1;
        // With x = 10, width = 200 and amount = 0.25, a fill from the left is cut at 60 and one
        // from the right at 160. The normal points to the side that is kept.
        point = {fromRight ? rect.x + rect.width * (1 - amount) : rect.x + rect.width * amount, 0};
        normal = {fromRight ? 1.f : -1.f, 0};
    } else {
        bool fromTop = origin == 1;
        point = {0, fromTop ? rect.y + rect.height * (1 - amount) : rect.y + rect.height * amount};
        normal = {0, fromTop ? 1.f : -1.f};
    }
    Polygon piece;
    ClipHalfPlane(shape, point, normal, piece);
    if (!piece.empty()) out.push_back(std::move(piece));
}

void FillGeometry::RadialPieces(const Polygon& shape, const UiRect& rect, int origin, bool clockwise, float amount,
                                std::vector<Polygon>& out) {
    Vec2 centre = rect.center();
    float sweep = 2 * kPi * amount;
    // Two half-planes can only describe a wedge of up to half a turn, so a larger sweep is split
    // evenly: 0.75 gives two wedges of 135 degrees. The small subtraction keeps rounding just
    // above 0.5 from adding a second wedge.
    int count = int(std::ceil(amount * 2.f - 1e-6f));  // at most half a turn each
    Vec2 from = RadialStart(origin);
    Polygon half;
    for (int i = 0; i < count; ++i) {
        float a0 = sweep * float(i) / float(count), a1 = sweep * float(i + 1) / float(count);
        Vec2 d0 = Turn(from, a0, clockwise), d1 = Turn(from, a1, clockwise);
        // Inside the wedge: on the sweep's side of its first edge and back from its last.
        Vec2 n0 = clockwise ? Vec2(d0.y, -d0.x) : Vec2(-d0.y, d0.x);
        // Clockwise from the bottom with amount 0.25, d0 is (0, -1) and d1 is (-1, 0); n0 keeps
        // the left half and n1 the bottom, leaving the lower left quarter.
        Vec2 n1 = clockwise ? Vec2(-d1.y, d1.x) : Vec2(d1.y, -d1.x);
        Polygon piece;
        ClipHalfPlane(shape, centre, n0, half);
        ClipHalfPlane(half, centre, n1, piece);
        if (!piece.empty()) out.push_back(std::move(piece));
    }
}

}  // namespace sf::ui

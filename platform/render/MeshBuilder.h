#pragma once
// Builds the engine's built-in shapes as MeshData, at unit sizes: box 1x1x1 centred,
// sphere of diameter 1, capsule and cylinder of height 2 and diameter 1 along y,
// plane 10x10 in xz facing +y, quad 1x1 in xy facing -z. Round shapes are lathed from
// a profile, so the sphere, capsule and cylinders share one code path. The rounded box
// and rounded cylinder keep the unit sizes of the box and cylinder with soft edges, so
// a character or prop swaps its mesh without moving or rescaling anything.
#include "platform/render/MeshData.h"

namespace sf {

class MeshBuilder {
public:
    static MeshData Box();
    static MeshData Sphere(int segments = 20, int rings = 10);
    static MeshData Capsule(int segments = 20, int ringsPerCap = 4);
    static MeshData Cylinder(int segments = 24);
    // `bevel`: radius of the rounded edges, in the unit box's units (0 < bevel <= 0.5).
    static MeshData RoundedBox(float bevel = 0.12f, int stepsPerEdge = 2);
    static MeshData RoundedCylinder(float bevel = 0.12f, int segments = 20, int stepsPerEdge = 2);
    static MeshData Plane();
    static MeshData Quad();

private:
    // A point of a lathe profile: distance from the y axis, height, and the normal's
    // radial and vertical parts.
    struct ProfilePoint {
        float radius, y, normalRadial, normalY;
    };
    static MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments);
    // A rectangle centred at `centre`; uv (0, 0) is its top-left corner seen from the front.
    static void AddFace(MeshData& mesh, Vec3 centre, Vec3 normal, Vec3 right, Vec3 up, Vec2 halfSize);
    // Adds triangle (a, b, c), turned to face along its vertices' normals; drops it
    // when it has no area (lathe poles and seams make such triangles).
    static void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c);
};

}  // namespace sf

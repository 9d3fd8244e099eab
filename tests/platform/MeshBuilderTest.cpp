/*
 * Checks the generated meshes by their geometry alone: extents, smooth normals, winding and closed
 * surfaces. Shapes() builds a table of meshes with their expected bounds, and the tests for size,
 * winding and holes each walk a fresh copy of it, while the smoothness test builds its own two
 * rounded boxes. Where vertices have to be matched, this goes by rounded position and not by
 * index, because a mesh may hold several vertices at one point with different normals. The tests
 * share no state and can run in any order.
 */
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace sf {
namespace {

// The expected bounding box runs from min to max. A shape that is not closed is a flat sheet: it
// is spared the hole test and the check that faces point away from the origin.
struct ShapeCase {
    const char* name;
    MeshData mesh;
    Vec3 min, max;
    bool closed;
};

std::vector<ShapeCase> Shapes() {
    return {
        {"box", MeshBuilder::Box(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"sphere", MeshBuilder::Sphere(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"capsule", MeshBuilder::Capsule(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"cylinder", MeshBuilder::Cylinder(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"rounded box", MeshBuilder::RoundedBox(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"ball-like rounded box", MeshBuilder::RoundedBox(0.5f), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"rounded cylinder", MeshBuilder::RoundedCylinder(), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        {"plane", MeshBuilder::Plane(), {-5, 0, -5}, {5, 0, 5}, false},
        {"quad", MeshBuilder::Quad(), {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
}

using Key = std::tuple<long, long, long>;
// Rounds to a grid of 1/10000, so that 0.5 and 0.500004 both become 5000 and corners computed in
// different ways meet. Integers also give the maps an exact order, which raw floats with small
// errors would not.
Key Quantise(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

TEST(MeshBuilder, ShapesHaveTheirUnitSizes) {
    for (const ShapeCase& s : Shapes()) {
        SCOPED_TRACE(s.name);
        // The bounds start inside out, so the first vertex replaces both.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : s.mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], s.min[axis], 1e-5f) << "axis " << axis;
            EXPECT_NEAR(hi[axis], s.max[axis], 1e-5f) << "axis " << axis;
        }
    }
    EXPECT_EQ(MeshBuilder::Box().triangleCount(), 12u);
}

// The rounded shapes must stay smooth: a normal that jumps between neighbouring
// vertices at one position shows as a hard seam in banded light.
TEST(MeshBuilder, RoundedShapesHaveOneNormalPerPosition) {
    for (const MeshData& mesh : {MeshBuilder::RoundedBox(), MeshBuilder::RoundedBox(0.5f)}) {
        std::map<Key, Vec3> normals;
        for (const MeshVertex& v : mesh.vertices) {
            // emplace keeps the first normal seen at a position; each later vertex there is
            // measured against that one.
            auto [it, fresh] = normals.emplace(Quantise(v.position), v.normal);
            if (fresh) continue;
            // For unit normals a dot product of 0.999 allows about 2.6 degrees between them,
            // enough for rounding but not for a visible edge.
            ASSERT_GT(glm::dot(it->second, v.normal), 0.999f)
                << "seam at " << v.position.x << ", " << v.position.y << ", " << v.position.z;
        }
    }
}

TEST(MeshBuilder, TrianglesFaceOutwardAlongTheirNormals) {
    for (const ShapeCase& s : Shapes()) {
        SCOPED_TRACE(s.name);
        // An empty mesh would otherwise pass, as the loop below would have nothing to check.
        ASSERT_GT(s.mesh.triangleCount(), 0u);
        const auto& v = s.mesh.vertices;
        for (size_t t = 0; t < s.mesh.indices.size(); t += 3) {
            const MeshVertex &a = v[s.mesh.indices[t]], &b = v[s.mesh.indices[t + 1]], &c = v[s.mesh.indices[t + 2]];
            // The order a, b, c decides which way this cross product points, so it fixes the
            // winding the meshes must use. A triangle without area gives NaN here, which fails the
            // comparison below as well.
            Vec3 faceNormal = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
            Vec3 centroid = (a.position + b.position + c.position) / 3.f;
            // 0.2 allows up to about 78 degrees, because a smooth vertex normal leans away from
            // the flat triangle it belongs to; a reversed winding gives a negative value.
            ASSERT_GT(glm::dot(faceNormal, a.normal), 0.2f) << "triangle " << t / 3 << " winds against its normal";
            // The shapes are convex around their origin: out is away from it. The flat
            // ones face their documented way.
            if (s.closed) {
                ASSERT_GT(glm::dot(faceNormal, centroid), 0.f) << "triangle " << t / 3 << " faces inward";
            }
        }
    }
    EXPECT_EQ(MeshBuilder::Plane().vertices[0].normal, Vec3(0, 1, 0));
    EXPECT_EQ(MeshBuilder::Quad().vertices[0].normal, Vec3(0, 0, -1));
}

TEST(MeshBuilder, ClosedShapesHaveNoHoles) {
    // In a closed, consistently wound surface every edge a->b is matched by one b->a.
    for (const ShapeCase& s : Shapes()) {
        if (!s.closed) continue;
        SCOPED_TRACE(s.name);
        // Keyed by position, so two faces still join along an edge where each has its own
        // vertices.
        std::map<std::pair<Key, Key>, int> edges;
        const auto& idx = s.mesh.indices;
        for (size_t t = 0; t < idx.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                Key a = Quantise(s.mesh.vertices[idx[t + e]].position);
                // The remainder closes the triangle: for e = 2 the edge runs from the third corner
                // back to the first.
                Key b = Quantise(s.mesh.vertices[idx[t + (e + 1) % 3]].position);
                edges[{a, b}] += 1;
            }
        for (const auto& [edge, count] : edges) {
            // A count of 2 means that two triangles run along the edge in the same direction, so
            // they overlap or one of them is wound the wrong way.
            ASSERT_EQ(count, 1) << "edge used twice in one direction";
            auto reverse = edges.find({edge.second, edge.first});
            ASSERT_TRUE(reverse != edges.end()) << "open edge";
        }
    }
}

}  // namespace
}  // namespace sf

#pragma once
// Triangles on the CPU: what a mesh is made of before it goes to the GPU. Triangles
// wind so that cross(b - a, c - a) points out of the surface, along the normals.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace sf {

struct MeshVertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace sf

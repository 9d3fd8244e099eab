#pragma once
// A mesh on the GPU: vertex and index buffers and the vertex array that reads them,
// drawn instanced. The per-instance attributes come from a shared buffer that holds
// the whole frame's instances; since ES 3.0 has no base-instance draw, each batch
// re-points them at its own slice before drawing.
#include <cstddef>

#include "platform/render/Frustum.h"
#include "platform/render/Gl.h"
#include "platform/render/MeshData.h"

namespace sf {

class Mesh {
public:
    explicit Mesh(const MeshData& data);  // needs a current GL context
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Binds the vertex array and points its instance attributes at MeshInstance
    // records in `instanceBuffer`, starting `byteOffset` bytes in.
    void BindInstances(GLuint instanceBuffer, size_t byteOffset) const;
    // Draws `count` instances; BindInstances() must come first.
    void DrawInstanced(int count) const;

    int triangleCount() const { return indexCount_ / 3; }
    // A sphere round every vertex, in the mesh's own space: what culling tests.
    const BoundingSphere& bounds() const { return bounds_; }

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    int indexCount_ = 0;
    BoundingSphere bounds_;
};

}  // namespace sf

/*
 * Uploads a MeshData into GPU buffers and draws it instanced. The constructor records in the
 * vertex array everything that stays fixed: the vertex layout, the index buffer and which
 * attributes advance per instance. Only the instance pointers change later, so a draw is
 * BindInstances followed by DrawInstanced, which uses the vertex array left bound.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/render/MeshInstance.h"

namespace sf {
namespace {

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Centred on the box round the vertices: tight enough for the built-in shapes, which
// are all centred or nearly so.
BoundingSphere BoundsOf(const MeshData& data) {
    // An empty mesh gets the default sphere, as there is no first vertex to start the box from.
    if (data.vertices.empty()) return {};
    Vec3 low = data.vertices[0].position, high = low;
    for (const MeshVertex& v : data.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    // The radius is the farthest vertex from the box's centre, not half its diagonal. For the
    // cylinder, a rim point gives sqrt(0.25 + 1), about 1.118.
    BoundingSphere sphere{(low + high) * 0.5f, 0.f};
    for (const MeshVertex& v : data.vertices)
        sphere.radius = std::max(sphere.radius, glm::length(v.position - sphere.centre));
    return sphere;
}

}  // namespace

Mesh::Mesh(const MeshData& data) : indexCount_(int(data.indices.size())), bounds_(BoundsOf(data)) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);

    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));

    glGenBuffers(1, &indexBuffer_);
    // The vertex array remembers this binding, so it must be made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);

    // A matrix attribute takes one location per column. A divisor of 1 advances it once per
    // instance instead of per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(MeshInstance::kModelLocation + i);
        glVertexAttribDivisor(MeshInstance::kModelLocation + i, 1);
    }
    glEnableVertexAttribArray(MeshInstance::kColorLocation);
    glVertexAttribDivisor(MeshInstance::kColorLocation, 1);
    glEnableVertexAttribArray(MeshInstance::kEmissionLocation);
    glVertexAttribDivisor(MeshInstance::kEmissionLocation, 1);
    // Unbound so that a later index buffer binding cannot change this mesh's.
    glBindVertexArray(0);
}

Mesh::~Mesh() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void Mesh::BindInstances(GLuint instanceBuffer, size_t byteOffset) const {
    glBindVertexArray(vertexArray_);
    // glVertexAttribPointer captures the buffer bound here, so this comes before the calls below.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(MeshInstance);
    // For a batch starting at instance 10, byteOffset is 10 * 96 = 960: column 2 is read from 992,
    // the colour from 1024.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(MeshInstance::kModelLocation + i, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(byteOffset + offsetof(MeshInstance, model) + i * sizeof(Vec4)));
    glVertexAttribPointer(MeshInstance::kColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(byteOffset + offsetof(MeshInstance, color)));
    glVertexAttribPointer(MeshInstance::kEmissionLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(byteOffset + offsetof(MeshInstance, emission)));
}

void Mesh::DrawInstanced(int count) const {
    // Counts indices, not triangles; the null pointer means the start of the vertex array's index
    // buffer.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace sf

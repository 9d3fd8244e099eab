/*
 * Fills the library with the built-in shapes and hands out each mesh's position in one growing
 * vector as its id.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/render/MeshBuilder.h"

namespace sf {

MeshLibrary::MeshLibrary() {
    // In the order of BuiltinMesh.
    Add(MeshBuilder::Box());
    Add(MeshBuilder::Sphere());
    Add(MeshBuilder::Capsule());
    Add(MeshBuilder::Cylinder());
    Add(MeshBuilder::Plane());
    Add(MeshBuilder::Quad());
    Add(MeshBuilder::RoundedBox());
    Add(MeshBuilder::RoundedCylinder());
}

MeshId MeshLibrary::Add(const MeshData& data) {
    meshes_.push_back(std::make_unique<Mesh>(data));
    // Ids follow insertion order, so the constructor's eight calls yield 0 to 7.
    return MeshId(meshes_.size() - 1);
}

const Mesh& MeshLibrary::Get(MeshId id) const { return *meshes_[Has(id) ? id : kBoxMesh]; }

}  // namespace sf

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
    // Each radius keeps the extra bulge of the full shape's outline over the coarse one
    // (the sagitta r (1 - cos(step / 2)) of its arcs) under half a pixel: below it the
    // two draw the same pixels. A person's eyes, hands and joints are mostly tiny on a
    // phone, and a round shape costs 100 to 360 triangles.
    // The middle sizes (16 segments) are what a person near the camera is mostly drawn
    // with: the full ones only pay where a shape fills a good part of the screen.
    AddCoarser(kSphereMesh, MeshBuilder::Sphere(16, 8), 26.f);
    AddCoarser(kSphereMesh, MeshBuilder::Sphere(12, 6), 14.f);
    AddCoarser(kSphereMesh, MeshBuilder::Sphere(8, 4), 6.f);
    AddCoarser(kCapsuleMesh, MeshBuilder::Capsule(16, 3), 52.f);
    AddCoarser(kCapsuleMesh, MeshBuilder::Capsule(12, 3), 28.f);
    AddCoarser(kCapsuleMesh, MeshBuilder::Capsule(8, 2), 12.f);
    AddCoarser(kCylinderMesh, MeshBuilder::Cylinder(16), 70.f);
    AddCoarser(kCylinderMesh, MeshBuilder::Cylinder(12), 40.f);
    AddCoarser(kRoundedBoxMesh, MeshBuilder::RoundedBox(0.12f, 1), 48.f);
    AddCoarser(kRoundedCylinderMesh, MeshBuilder::RoundedCylinder(0.12f, 16, 2), 70.f);
    AddCoarser(kRoundedCylinderMesh, MeshBuilder::RoundedCylinder(0.12f, 12, 2), 40.f);
}

MeshId MeshLibrary::Add(const MeshData& data) {
    meshes_.push_back(std::make_unique<Mesh>(data));
    // Ids follow insertion order, so the constructor's eight calls yield 0 to 7.
    return MeshId(meshes_.size() - 1);
}

void MeshLibrary::AddCoarser(MeshId of, const MeshData& data, float belowPixels) {
    coarser_[of].push_back({Add(data), belowPixels});
}

const Mesh& MeshLibrary::Get(MeshId id) const { return *meshes_[Has(id) ? id : kBoxMesh]; }

MeshId MeshLibrary::ForSize(MeshId id, float radiusPixels) const {
    if (id >= kBuiltinMeshCount) return id;
    MeshId chosen = id;
    for (const Coarser& c : coarser_[id])
        if (radiusPixels < c.belowPixels) chosen = c.mesh;
    return chosen;
}

}  // namespace sf

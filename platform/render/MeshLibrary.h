#pragma once
// Every mesh the renderer can draw, by id. The built-in shapes are made at start-up
// with the ids of BuiltinMesh, together with coarser versions of the round ones for
// drawing them small; meshes added later take the ids after those.
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class MeshLibrary {
public:
    MeshLibrary();  // needs a current GL context

    MeshId Add(const MeshData& data);
    // The mesh with `id`; an unknown id gives the box, so a bad id shows up on screen
    // instead of crashing the frame.
    const Mesh& Get(MeshId id) const;
    bool Has(MeshId id) const { return id < meshes_.size(); }
    // The fewest-triangle version of `id` whose outline stays within half a pixel of
    // the full shape's when its bounding sphere is `radiusPixels` in radius on screen
    // (or in shadow-map texels). `id` itself when it has no coarser version or is big.
    MeshId ForSize(MeshId id, float radiusPixels) const;

private:
    // A coarser version and the largest radius it is drawn at.
    struct Coarser {
        MeshId mesh;
        float belowPixels;
    };
    void AddCoarser(MeshId of, const MeshData& data, float belowPixels);

    std::vector<std::unique_ptr<Mesh>> meshes_;
    std::vector<Coarser> coarser_[kBuiltinMeshCount];  // finest first
};

}  // namespace sf

#pragma once
// Every mesh the renderer can draw, by id. The built-in shapes are made at start-up
// with the ids of BuiltinMesh; meshes added later take the ids after them.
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

private:
    std::vector<std::unique_ptr<Mesh>> meshes_;
};

}  // namespace sf

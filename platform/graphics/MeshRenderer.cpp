/*
 * Picks the material a mesh renderer draws with: its own copy, else the shared asset, else one
 * default material common to the program. Enabling and disabling add it to and remove it from the
 * graphics system.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/graphics/GraphicsSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(MeshRenderer)

namespace {
// Renderers with no material asset draw with this plain white one.
std::shared_ptr<Material>& DefaultMaterial() {
    static auto m = std::make_shared<Material>();
    return m;
}
}  // namespace

// instance_ is left out, so the copy starts without a material of its own.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
        : Component(o), mesh(o.mesh), sharedMaterialAsset(o.sharedMaterialAsset), castShadows(o.castShadows) {}

Material& MeshRenderer::material() {
    if (!instance_) instance_ = std::make_shared<Material>(sharedMaterial());
    return *instance_;
}

Material& MeshRenderer::sharedMaterial() {
    // Fills the empty field itself, which currentMaterial(), being const, never does.
    if (!sharedMaterialAsset) sharedMaterialAsset = Asset<Material>(DefaultMaterial());
    return *sharedMaterialAsset;
}

const Material& MeshRenderer::currentMaterial() const {
    if (instance_) return *instance_;
    return sharedMaterialAsset ? *sharedMaterialAsset : *DefaultMaterial();
}

void MeshRenderer::OnEnable() { Graphics().Register(this); }
void MeshRenderer::OnDisable() { Graphics().Unregister(this); }

}  // namespace sf

#pragma once
// Draws one of the built-in meshes with a material at its object's transform. A
// character is a hierarchy of these (torso, head, limbs). The material follows the
// usual split: sharedMaterial() is the asset every user of it sees, material() is this
// renderer's own copy, made on first use, so one enemy's fade never changes another's.
#include <memory>

#include "platform/Component.h"
#include "platform/animation/AnimatedProperties.h"
#include "platform/graphics/Material.h"
#include "platform/render/RenderFrame.h"

namespace sf {

// In the order of BuiltinMesh, whose ids the renderer draws by.
enum class MeshShape : int { Box, Sphere, Capsule, Cylinder, Plane, Quad, RoundedBox, RoundedCylinder };
SF_ENUM_NAMES(MeshShape, {0, "Box"}, {1, "Sphere"}, {2, "Capsule"}, {3, "Cylinder"}, {4, "Plane"}, {5, "Quad"},
              {6, "RoundedBox"}, {7, "RoundedCylinder"})
static_assert(int(MeshShape::RoundedCylinder) == int(kRoundedCylinderMesh));

class MeshRenderer : public Component, public IAnimatedColor {
    SF_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    // A copy (template instance) shares the asset but never the source's own copy.
    MeshRenderer(const MeshRenderer& o);

    MeshShape mesh = MeshShape::Box;
    Asset<Material> sharedMaterialAsset;
    bool castShadows = true;

    template <class V>
    void Visit(V& v) {
        v("mesh", mesh);
        v("material", sharedMaterialAsset);
        v("castShadows", castShadows);
    }

    // This renderer's own material, copied from the shared one on first use.
    Material& material();
    // The shared material: writing it changes every renderer that uses it.
    Material& sharedMaterial();
    // What is drawn: the own copy if there is one, else the shared material.
    const Material& currentMaterial() const;
    bool hasOwnMaterial() const { return instance_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    // Clips animate this renderer's own copy, like any other per-renderer change.
    void SetAnimatedColor(std::string_view property, Color c) override { material().SetColor(property, c); }

private:
    std::shared_ptr<Material> instance_;
};

}  // namespace sf

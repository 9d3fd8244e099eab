#include "platform/render/MeshPass.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "platform/render/Shaders.h"

namespace sf {
namespace {

constexpr int kShadowUnit = 1;

Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

Vec3 MeshPass::FillDirection(Vec3 sunDirection) {
    // Across from the sun and a little from above, so the fill lights the faces the
    // sun leaves dark without flattening the top of things.
    Vec3 across{sunDirection.x, 0.f, sunDirection.z};
    // A sun straight overhead has no sideways part to normalize, so +z stands in: direction (0,
    // -1, 0) gives about (0, 0.45, 0.89).
    if (glm::length(across) < 1e-4f) across = {0, 0, 1};
    return math::Normalized(math::Normalized(across) + Vec3(0, 0.5f, 0));
}

MeshPass::MeshPass()
        : depth_("shadow depth", shaders::kDepthVertex, shaders::kDepthFragment) {}

void MeshPass::Prepare(const std::vector<MeshDraw>& draws, const MeshLibrary& meshes, const CullVolumes& cull) {
    view_ = cull.view;
    Cull(draws, meshes, cull);
    SortDraws(draws);
    BuildBatches(draws);
    instanceBuffer_.Upload(instances_.data(), instances_.size() * sizeof(MeshInstance));
}

void MeshPass::Cull(const std::vector<MeshDraw>& draws, const MeshLibrary& meshes, const CullVolumes& cull) {
    entries_.clear();
    for (uint32_t i = 0; i < draws.size(); ++i) {
        const MeshDraw& d = draws[i];
        BoundingSphere sphere = TransformSphere(meshes.Get(d.mesh).bounds(), d.model);
        bool lit = cull.view.Intersects(sphere);
        // Additive light throws no shadow; a caster counts only if its shadow can land
        // in the part of the view that has shadows, and if the map holds it at all.
        bool caster = cull.shadows && d.castsShadow && d.blend != BlendMode::Additive &&
                      cull.lightBox.Intersects(sphere) && cull.shadowSlice.ShadowReaches(sphere, cull.lightDirection);
        // Opaque draws go near to far inside their batch: what a near one hides fails
        // the depth test before it is shaded. Blended ones keep the caller's order.
        float distance = d.blend == BlendMode::Opaque ? glm::length(sphere.centre - cull.cameraPosition) : 0.f;
        // The shadow map's texels are coarser than the screen's pixels near the camera:
        // a caster is drawn there at the size it has in the map.
        MeshId litMesh = meshes.ForSize(d.mesh, ScreenRadius(sphere, cull));
        MeshId shadowMesh = meshes.ForSize(d.mesh, sphere.radius / cull.shadowTexelWorld);
        if (lit && caster && litMesh == shadowMesh) {
            entries_.push_back({i, kShadowAndLit, litMesh, distance});
            continue;
        }
        if (lit) entries_.push_back({i, kLitOnly, litMesh, distance});
        if (caster) entries_.push_back({i, kShadowOnly, shadowMesh, distance});
    }
}

float MeshPass::ScreenRadius(const BoundingSphere& sphere, const CullVolumes& cull) {
    // Measured at the sphere's nearest point, so it errs large.
    float distance = std::max(glm::length(sphere.centre - cull.cameraPosition) - sphere.radius, cull.nearClip);
    return sphere.radius * cull.pixelsPerUnit / distance;
}

void MeshPass::SortDraws(const std::vector<MeshDraw>& draws) {
    // Opaque first (blend modes are ordered that way), then by mesh, use and distance;
    // stable so equal draws keep the caller's order.
    std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        return std::tuple(draws[a.draw].blend, a.mesh, a.use, a.distance) <
               std::tuple(draws[b.draw].blend, b.mesh, b.use, b.distance);
    });
}

void MeshPass::BuildBatches(const std::vector<MeshDraw>& draws) {
    instances_.clear();
    batches_.clear();
    for (const Entry& e : entries_) {
        const MeshDraw& d = draws[e.draw];
        if (batches_.empty() || batches_.back().mesh != e.mesh || batches_.back().blend != d.blend)
            batches_.push_back({e.mesh, d.blend, int(instances_.size())});
        batches_.back().count[e.use] += 1;
        // The emission's alpha is unused by the lit colour: it carries the rim strength.
        instances_.push_back({d.model, d.color.ToVec4(), Vec4(Rgb(d.emission), d.rim)});
    }
}

void MeshPass::DrawShadowCasters(const Mat4& lightViewProjection, const MeshLibrary& meshes, FrameStats& stats) {
    depth_.Use();
    depth_.Set("uLightViewProjection", lightViewProjection);
    for (const Batch& batch : batches_)
        if (batch.casters() > 0) DrawBatch(batch, batch.first, batch.casters(), meshes, stats);
}

void MeshPass::DrawLit(const RenderFrame& frame, const LitView& view, const MeshLibrary& meshes, FrameStats& stats,
                       bool opaque) {
    glEnable(GL_CULL_FACE);
    int pointLights = GatherPointLights(frame);
    const Shader& lit = LitVariant(view.shadows, pointLights);
    lit.Use();
    SetLighting(lit, frame, view, pointLights);
    for (const Batch& batch : batches_) {
        if ((batch.blend == BlendMode::Opaque) != opaque) continue;
        if (batch.lit() == 0) continue;
        SetBlend(batch.blend);
        // Blended meshes keep the alpha beneath them (SetBlend): only opaque ones say
        // how blurred a pixel is.
        lit.Set("uAlphaIsBlur", frame.depthOfField.enabled && opaque ? 1.f : 0.f);
        DrawBatch(batch, batch.first + batch.count[kShadowOnly], batch.lit(), meshes, stats);
    }
    SetBlend(BlendMode::Opaque);
}

int MeshPass::GatherPointLights(const RenderFrame& frame) {
    int count = 0;
    for (const PointLight& p : frame.pointLights) {
        if (!p.enabled || count == kMaxPointLights) continue;
        // A light gives nothing at its range and beyond: one whose reach the camera
        // does not see changes no pixel, and every light costs every lit pixel.
        if (!view_.Intersects({p.position, p.range})) continue;
        pointPositionInverseRange_[count] = Vec4(p.position, 1.f / std::max(p.range, 1e-3f));
        pointColor_[count] = Rgb(p.color) * p.intensity;
        ++count;
    }
    return count;
}

size_t MeshPass::SlotBucket(int pointLights) {
    // With slots 0, 2, 4 and 8, three lights step past 0 and 2 and stop at bucket 2, which has
    // four slots. The bound on bucket keeps the search inside the table.
    size_t bucket = 0;
    while (bucket + 1 < std::size(kLightSlots) && kLightSlots[bucket] < pointLights) ++bucket;
    return bucket;
}

const Shader& MeshPass::LitVariant(bool shadows, int pointLights) {
    size_t bucket = SlotBucket(pointLights);
    // A bucket owns two neighbouring entries, unshadowed then shadowed: bucket 2 with shadows is
    // entry 5.
    std::unique_ptr<Shader>& variant = litVariants_[bucket * 2 + (shadows ? 1 : 0)];
    if (!variant) {
        std::string defines = "#define SHADOWS " + std::to_string(shadows ? 1 : 0) + "\n#define POINT_LIGHTS " +
                              std::to_string(kLightSlots[bucket]) + "\n";
        variant = std::make_unique<Shader>("lit mesh", shaders::kLitVertex, shaders::kLitFragment, defines);
    }
    return *variant;
}

void MeshPass::SetLighting(const Shader& lit, const RenderFrame& frame, const LitView& view, int pointLights) {
    const DirectionalLight& sun = frame.sun;
    lit.Set("uViewProjection", view.viewProjection);
    lit.Set("uCameraPosition", frame.camera.position);
    lit.Set("uCameraForward", frame.camera.forward());
    lit.Set("uFocus", frame.depthOfField.focusDistance);
    lit.Set("uAmbient", Rgb(frame.ambient));
    lit.Set("uToSun", -math::Normalized(sun.direction));
    lit.Set("uSunColor", sun.enabled ? Rgb(sun.color) * sun.intensity : Vec3(0));
    lit.Set("uToFill", FillDirection(sun.direction));
    lit.Set("uFillColor", Rgb(frame.toon.fill));
    lit.Set("uRimColor", Rgb(frame.toon.rim));
    lit.Set("uToonBands", float(frame.toon.bands));

    // The variant may have more slots than lights: the rest stay black.
    int slots = kLightSlots[SlotBucket(pointLights)];
    for (int i = pointLights; i < slots; ++i) {
        pointPositionInverseRange_[i] = Vec4(0, 0, 0, 1);
        pointColor_[i] = Vec3(0);
    }
    lit.SetArray("uPointPositionInverseRange", pointPositionInverseRange_, slots);
    lit.SetArray("uPointColor", pointColor_, slots);

    if (view.shadows) {
        lit.Set("uShadowStrength", std::clamp(sun.shadowStrength, 0.f, 1.f));
        lit.Set("uLightViewProjection", view.lightViewProjection);
        lit.Set("uShadowMap", kShadowUnit);
        view.shadowMap->BindTexture(kShadowUnit);
        lit.Set("uNormalOffset", view.shadowTexelWorld * 1.5f);
        lit.Set("uShadowFadeFrom", 1.f - ShadowMap::kBorderFade);
    }

    lit.Set("uFogOn", frame.fog.enabled ? 1.f : 0.f);
    lit.Set("uFogColor", Rgb(frame.fog.color));
    lit.Set("uFogRange", Vec2(frame.fog.start, frame.fog.end));
}

void MeshPass::DrawBatch(const Batch& batch, int first, int count, const MeshLibrary& meshes, FrameStats& stats) {
    const Mesh& mesh = meshes.Get(batch.mesh);
    mesh.BindInstances(instanceBuffer_.id(), size_t(first) * sizeof(MeshInstance));
    mesh.DrawInstanced(count);
    stats.drawCalls += 1;
    stats.triangles += long(mesh.triangleCount()) * count;
}

void MeshPass::SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // The alpha beneath stays: with the depth of field on it says how blurred it is.
    glBlendFuncSeparate(GL_SRC_ALPHA, mode == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace sf

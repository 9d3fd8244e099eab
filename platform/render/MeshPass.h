#pragma once
// Draws the frame's meshes with instancing. Prepare() sorts the draws into batches of
// one mesh and one blend mode, shadow casters first inside each, and uploads every
// instance once; the shadow pass and the lit passes then draw slices of that upload,
// one draw call per batch. 300 objects of a handful of shapes cost a handful of calls.
// Blended meshes are grouped by mesh, not sorted by distance: fine for the odd fading
// body, wrong for stacks of overlapping glass.
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/render/MeshInstance.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Shader.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/StreamBuffer.h"

namespace sf {

// What the lit pass needs besides the draws: the camera's matrices and, when shadows
// are on, the light's matrix and its map.
struct LitView {
    Mat4 viewProjection{1.f};
    Mat4 lightViewProjection{1.f};
    bool shadows = false;
    const ShadowMap* shadowMap = nullptr;  // read when shadows are on
    float shadowTexelWorld = 0.f;
};

class MeshPass {
public:
    MeshPass();  // needs a current GL context

    void Prepare(const std::vector<MeshDraw>& draws);
    // Depth of every shadow-casting opaque or alpha instance, into the bound shadow map.
    void DrawShadowCasters(const Mat4& lightViewProjection, const MeshLibrary& meshes, FrameStats& stats);
    // The opaque batches, or the blended ones (drawn over the opaque ones and the sky).
    void DrawLit(const RenderFrame& frame, const LitView& view, const MeshLibrary& meshes, FrameStats& stats,
                 bool opaque);
    // The unit vector towards the fill light for a sun travelling along `sunDirection`.
    static Vec3 FillDirection(Vec3 sunDirection);

private:
    struct Batch {
        MeshId mesh = 0;
        BlendMode blend = BlendMode::Opaque;
        int first = 0;        // index of its first instance in the upload
        int count = 0;
        int casterCount = 0;  // the first casterCount instances cast shadows
    };

    void SortDraws(const std::vector<MeshDraw>& draws);
    void BuildBatches(const std::vector<MeshDraw>& draws);
    // The lit program for this frame: one variant per shadow switch and point-light
    // bucket, built the first time it is needed.
    const Shader& LitVariant(bool shadows, int pointLights);
    void SetLighting(const Shader& lit, const RenderFrame& frame, const LitView& view, int pointLights);
    int GatherPointLights(const RenderFrame& frame);
    // Which entry of kLightSlots holds `pointLights` lights with the fewest spare.
    static size_t SlotBucket(int pointLights);
    void DrawBatch(const Batch& batch, int count, const MeshLibrary& meshes, FrameStats& stats);
    static void SetBlend(BlendMode mode);

    // Point-light counts the lit variants are built for; unused slots are black.
    static constexpr int kLightSlots[] = {0, 2, 4, kMaxPointLights};
    std::array<std::unique_ptr<Shader>, 2 * std::size(kLightSlots)> litVariants_;
    Shader depth_;
    Vec4 pointPositionRange_[kMaxPointLights];
    Vec3 pointColor_[kMaxPointLights];
    StreamBuffer instanceBuffer_;
    std::vector<uint32_t> order_;           // draw indices, sorted into batches
    std::vector<MeshInstance> instances_;   // in batch order
    std::vector<Batch> batches_;
};

}  // namespace sf

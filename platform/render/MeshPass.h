#pragma once
// Draws the frame's meshes with instancing. Prepare() culls the draws (the lit passes
// get what the camera sees, the shadow pass the casters whose shadow can fall where the
// camera sees it), sorts the rest into batches of one mesh and one blend mode, and
// uploads every instance once; the shadow pass and the lit passes then draw slices of
// that upload, one draw call per batch. 300 objects of a handful of shapes cost a
// handful of calls. Blended meshes are grouped by mesh, not sorted by distance: fine
// for the odd fading body, wrong for stacks of overlapping glass.
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/render/Frustum.h"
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

// What culling keeps a draw for: the camera's view, and when shadows are on the
// slice of it that gets shadows and the box the shadow map holds. The rest sizes
// what is kept, to draw small round shapes with fewer triangles.
struct CullVolumes {
    Frustum view;
    bool shadows = false;
    Frustum shadowSlice;
    Frustum lightBox;
    Vec3 lightDirection{0, -1, 0};  // the way the light travels
    Vec3 cameraPosition{0, 0, 0};
    float nearClip = 0.3f;
    float pixelsPerUnit = 0.f;     // screen pixels one world unit covers one unit away
    float shadowTexelWorld = 0.f;  // a shadow-map texel's world size
};

class MeshPass {
public:
    MeshPass();  // needs a current GL context

    void Prepare(const std::vector<MeshDraw>& draws, const MeshLibrary& meshes, const CullVolumes& cull);
    // Depth of the shadow-casting opaque or alpha instances kept, into the bound shadow map.
    void DrawShadowCasters(const Mat4& lightViewProjection, const MeshLibrary& meshes, FrameStats& stats);
    // The opaque batches, or the blended ones (drawn over the opaque ones and the sky).
    void DrawLit(const RenderFrame& frame, const LitView& view, const MeshLibrary& meshes, FrameStats& stats,
                 bool opaque);
    // The unit vector towards the fill light for a sun travelling along `sunDirection`.
    static Vec3 FillDirection(Vec3 sunDirection);

private:
    // Which passes draw an instance; its batch holds them in this order, so each pass
    // draws one slice: shadow casters are the first two, the lit passes the last two.
    enum Use : uint8_t { kShadowOnly, kShadowAndLit, kLitOnly };
    // A draw kept for some passes, with the mesh it is drawn with there. A draw whose
    // shadow wants a coarser mesh than its picture makes two entries.
    struct Entry {
        uint32_t draw;
        Use use;
        MeshId mesh;
        float distance;  // from the camera, opaque draws only
    };
    struct Batch {
        MeshId mesh = 0;
        BlendMode blend = BlendMode::Opaque;
        int first = 0;             // index of its first instance in the upload
        int count[3] = {0, 0, 0};  // instances of each Use
        int casters() const { return count[kShadowOnly] + count[kShadowAndLit]; }
        int lit() const { return count[kShadowAndLit] + count[kLitOnly]; }
    };

    void Cull(const std::vector<MeshDraw>& draws, const MeshLibrary& meshes, const CullVolumes& cull);
    // The sphere's radius in pixels on screen.
    static float ScreenRadius(const BoundingSphere& sphere, const CullVolumes& cull);
    void SortDraws(const std::vector<MeshDraw>& draws);
    void BuildBatches(const std::vector<MeshDraw>& draws);
    // The lit program for this frame: one variant per shadow switch and point-light
    // bucket, built the first time it is needed.
    const Shader& LitVariant(bool shadows, int pointLights);
    void SetLighting(const Shader& lit, const RenderFrame& frame, const LitView& view, int pointLights);
    int GatherPointLights(const RenderFrame& frame);
    // Which entry of kLightSlots holds `pointLights` lights with the fewest spare.
    static size_t SlotBucket(int pointLights);
    void DrawBatch(const Batch& batch, int first, int count, const MeshLibrary& meshes, FrameStats& stats);
    static void SetBlend(BlendMode mode);

    // Point-light counts the lit variants are built for; unused slots are black. Every
    // light costs every lit pixel, so the counts a level has most are built exactly.
    static constexpr int kLightSlots[] = {0, 1, 2, 3, 4, 6, kMaxPointLights};
    std::array<std::unique_ptr<Shader>, 2 * std::size(kLightSlots)> litVariants_;
    Shader depth_;
    Vec4 pointPositionInverseRange_[kMaxPointLights];  // position, 1 / range
    Vec3 pointColor_[kMaxPointLights];
    StreamBuffer instanceBuffer_;
    Frustum view_;                         // the camera's, for the point lights
    std::vector<Entry> entries_;           // the draws kept, sorted into batches
    std::vector<MeshInstance> instances_;  // in batch order
    std::vector<Batch> batches_;
};

}  // namespace sf

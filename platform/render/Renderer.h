#pragma once
// Draws one RenderFrame onto the screen: the sun's shadow map, lit instanced meshes
// (opaque, then the sky where they left the far plane, then blended ones),
// camera-facing sprites and particles, then depth of field if asked for, or the scene
// stretched over the screen when it was drawn smaller (RenderFrame::sceneScale). It knows
// nothing of the scene graph; the caller lists what to draw each frame. Needs a
// current GL context (GraphicsContext) for its whole life, and leaves the default
// framebuffer bound after Render() so the interface can draw on top.
#include <chrono>

#include "platform/render/BillboardPass.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshPass.h"
#include "platform/render/PostEffect.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SkyPass.h"
#include "platform/render/TextureLibrary.h"

namespace sf {

struct RendererSettings {
    // Texels on a side. Fitted to the view, a texel is about 7 cm out to 30 m: behind
    // the toon bands' hard steps that looks as the old 4 cm did at phone size, for a
    // quarter of the texels a phone has to fill.
    int shadowMapSize = 512;
    // Waits for the GPU after each pass to time it (FrameStats::passes): for --stats
    // runs, never in play, since each wait stops the CPU and GPU working side by side.
    bool timePasses = false;
};

class Renderer {
public:
    // Throws std::runtime_error naming the shader or target that could not be made.
    explicit Renderer(const RendererSettings& settings = {});

    // Draws `frame` into a viewport of frame.camera.viewportSize pixels. A viewport
    // with no area (a minimised window) draws nothing.
    void Render(const RenderFrame& frame);

    MeshLibrary& meshes() { return meshes_; }
    TextureLibrary& textures() { return textures_; }
    const FrameStats& stats() const { return stats_; }

private:
    using Clock = std::chrono::steady_clock;

    // Fits the shadow map to the camera; the culling volumes follow from the fit.
    LitView FitShadows(const RenderFrame& frame, CullVolumes& cull) const;
    void DrawShadows(const LitView& lit);
    // Binds the screen, or the post effect's target when the scene is drawn smaller or
    // blurred, at the scene's size, and clears it.
    void BeginScene(const RenderFrame& frame, bool offscreen, int width, int height);
    // Runs `draw` and books its draw calls, triangles and (when timing) its time with
    // the GPU finished on `pass`.
    template <class Draw>
    void Measure(RenderPass pass, Draw&& draw);

    MeshLibrary meshes_;
    TextureLibrary textures_;
    MeshPass meshPass_;
    SkyPass skyPass_;
    BillboardPass billboardPass_;
    ShadowMap shadowMap_;
    PostEffect postEffect_;
    FrameStats stats_;
    bool timePasses_ = false;
};

}  // namespace sf

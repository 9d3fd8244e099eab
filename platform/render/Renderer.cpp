/*
 * Turns one RenderFrame into GL work: it derives the sizes, matrices and culling volumes, then
 * runs the passes in a fixed order. Shadows come first because the lit passes read the map, and an
 * offscreen scene is brought to the screen last. The passes add their costs to the shared stats_,
 * and Measure() works out each one's share from the totals before and after it.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/CameraMath.h"
#include "platform/render/Gl.h"

namespace sf {

// The names must stay in the enum's order. Count is not a valid argument, as it would index past
// the end.
const char* RenderPassName(RenderPass pass) {
    static const char* const names[kRenderPassCount] = {"shadows",    "opaque",         "sky",    "blended",
                                                        "billboards", "depth_of_field", "stretch"};
    return names[int(pass)];
}

Renderer::Renderer(const RendererSettings& settings)
        : shadowMap_(settings.shadowMapSize), timePasses_(settings.timePasses) {}

void Renderer::Render(const RenderFrame& frame) {
    auto start = Clock::now();
    stats_ = {};
    int width = int(frame.camera.viewportSize.x), height = int(frame.camera.viewportSize.y);
    // An empty viewport draws nothing and leaves the stats zeroed.
    if (width < 1 || height < 1) return;
    float scale = std::clamp(frame.sceneScale, 0.25f, 1.f);
    // Rounds to the nearest pixel: a 1281-pixel width at scale 0.5 is 640.5 and becomes 641.
    int sceneWidth = std::max(int(std::lround(float(width) * scale)), 1);
    int sceneHeight = std::max(int(std::lround(float(height) * scale)), 1);
    // Compares the rounded sizes rather than the scale, so a scale that rounds back to the full
    // size still draws straight to the screen.
    bool offscreen = frame.depthOfField.enabled || sceneWidth != width || sceneHeight != height;
    // What came before (the last frame's interface) is not this frame's to pay for.
    if (timePasses_) glFinish();

    Mat4 view = camera::ViewMatrix(frame.camera);
    Mat4 projection = camera::ProjectionMatrix(frame.camera);
    CullVolumes cull;
    // Fills only the shadow fields of both structs; the camera's fields are set below and must be
    // in place before Prepare().
    LitView lit = FitShadows(frame, cull);
    lit.viewProjection = projection * view;
    cull.view = Frustum::FromViewProjection(lit.viewProjection);
    cull.cameraPosition = frame.camera.position;
    cull.nearClip = frame.camera.nearClip;
    // At a 60-degree field of view and 720 scene pixels this is 720 / (2 * 0.577), about 624.
    // Using the scene's height, not the viewport's, lets a reduced scene count as fewer pixels
    // when meshes are chosen.
    cull.pixelsPerUnit = float(sceneHeight) / (2.f * std::tan(glm::radians(frame.camera.fieldOfView) * 0.5f));
    // The texel size is 0 when shadows are off; the floor keeps the culling value above zero.
    cull.shadowTexelWorld = std::max(lit.shadowTexelWorld, 1e-4f);
    meshPass_.Prepare(frame.meshes, meshes_, cull);
    Measure(RenderPass::Shadows, [&] { DrawShadows(lit); });

    // Target setup and clearing happen inside the measurement, so their time counts towards the
    // opaque pass.
    Measure(RenderPass::Opaque, [&] {
        BeginScene(frame, offscreen, sceneWidth, sceneHeight);
        meshPass_.DrawLit(frame, lit, meshes_, stats_, true);
    });
    Measure(RenderPass::Sky, [&] { skyPass_.Draw(frame, lit.viewProjection, stats_); });
    // Follows the sky, which fills the pixels no opaque mesh covers and would otherwise paint over
    // blended meshes.
    Measure(RenderPass::Blended, [&] { meshPass_.DrawLit(frame, lit, meshes_, stats_, false); });
    Measure(RenderPass::Billboards, [&] { billboardPass_.Draw(frame, view, projection, textures_, stats_); });
    gl::CheckError("scene pass");
    // Apply() also scales the scene up to the viewport, so the plain stretch is needed only
    // without depth of field.
    if (frame.depthOfField.enabled) {
        Measure(RenderPass::DepthOfField,
                [&] { postEffect_.Apply(frame.depthOfField, frame.camera, width, height, stats_); });
        gl::CheckError("depth of field");
    } else if (offscreen) {
        Measure(RenderPass::Stretch, [&] { postEffect_.Present(width, height); });
        gl::CheckError("scene stretch");
    }
    stats_.cpuMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() - stats_.waitMs;
}

// Charges a pass with the growth in the running totals: 5 calls before and 9 after add 4. With
// timing on, 2 ms of issuing and 5 ms of waiting add 7 to finishedMs but only 5 to waitMs.
template <class Draw>
void Renderer::Measure(RenderPass pass, Draw&& draw) {
    int calls = stats_.drawCalls;
    long triangles = stats_.triangles;
    auto start = Clock::now();
    draw();
    PassStats& p = stats_.passes[int(pass)];
    p.drawCalls += stats_.drawCalls - calls;
    p.triangles += stats_.triangles - triangles;
    if (!timePasses_) return;
    auto issued = Clock::now();
    glFinish();
    auto finished = Clock::now();
    p.finishedMs += std::chrono::duration<double, std::milli>(finished - start).count();
    stats_.waitMs += std::chrono::duration<double, std::milli>(finished - issued).count();
}

LitView Renderer::FitShadows(const RenderFrame& frame, CullVolumes& cull) const {
    LitView lit;
    lit.shadowMap = &shadowMap_;
    const DirectionalLight& sun = frame.sun;
    lit.shadows = sun.enabled && sun.shadows && sun.intensity > 0.f && sun.shadowStrength > 0.f;
    // Leaves the culling volumes at their defaults, with cull.shadows false.
    if (!lit.shadows) return lit;
    ShadowFit fit = ShadowMap::Fit(frame.camera, sun.direction, sun.shadowDistance, shadowMap_.size());
    lit.lightViewProjection = fit.lightViewProjection;
    lit.shadowTexelWorld = fit.texelWorld;
    cull.shadows = true;
    cull.lightBox = Frustum::FromViewProjection(lit.lightViewProjection);
    cull.shadowSlice = Frustum::FromViewProjection(ShadowMap::SliceViewProjection(frame.camera, sun.shadowDistance));
    // The sun's direction need not be unit length: the default (0.3, -1, 0.45) is about 1.14 long.
    cull.lightDirection = math::Normalized(sun.direction);
    return lit;
}

// Runs before BeginScene(), which then binds the framebuffer and viewport the scene needs.
void Renderer::DrawShadows(const LitView& lit) {
    if (!lit.shadows) return;
    shadowMap_.Begin();
    meshPass_.DrawShadowCasters(lit.lightViewProjection, meshes_, stats_);
    shadowMap_.End();
    gl::CheckError("shadow pass");
}

void Renderer::BeginScene(const RenderFrame& frame, bool offscreen, int width, int height) {
    if (offscreen) {
        postEffect_.BeginScene(width, height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    // Our front faces wind clockwise on screen: the world is left-handed.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so with writes left off by an earlier pass the depth buffer
    // would keep its old contents.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const Color& bg = frame.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace sf

/*
 * Runs the passes of one frame in a fixed order: instances uploaded, shadow map drawn, scene
 * target bound and cleared, then opaque meshes, sky, blended meshes and billboards, and finally
 * depth of field. The LitView that comes out of the shadow step carries the matrices and shadow
 * settings into both lit passes.
 */
#include "platform/render/Renderer.h"

#include <chrono>

#include "platform/render/CameraMath.h"
#include "platform/render/Gl.h"

namespace sf {

Renderer::Renderer(const RendererSettings& settings) : shadowMap_(settings.shadowMapSize) {}

void Renderer::Render(const RenderFrame& frame) {
    auto start = std::chrono::steady_clock::now();
    // The passes add to these counts, so they start from zero; a viewport with no area leaves them
    // there.
    stats_ = {};
    int width = int(frame.camera.viewportSize.x), height = int(frame.camera.viewportSize.y);
    if (width < 1 || height < 1) return;

    Mat4 view = camera::ViewMatrix(frame.camera);
    Mat4 projection = camera::ProjectionMatrix(frame.camera);
    meshPass_.Prepare(frame.meshes);
    // Comes before BeginScene because it draws into the shadow map; BeginScene then binds the
    // scene's own target and viewport.
    LitView lit = DrawShadows(frame);
    lit.viewProjection = projection * view;

    BeginScene(frame, width, height);
    meshPass_.DrawLit(frame, lit, meshes_, stats_, true);
    skyPass_.Draw(frame, lit.viewProjection, stats_);
    meshPass_.DrawLit(frame, lit, meshes_, stats_, false);
    billboardPass_.Draw(frame, view, projection, textures_, stats_);
    gl::CheckError("scene pass");
    if (frame.depthOfField.enabled) {
        postEffect_.Apply(frame.depthOfField, frame.camera, stats_);
        gl::CheckError("depth of field");
    }
    stats_.cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

LitView Renderer::DrawShadows(const RenderFrame& frame) {
    LitView lit;
    lit.shadowMap = &shadowMap_;
    const DirectionalLight& sun = frame.sun;
    lit.shadows = sun.enabled && sun.shadows && sun.intensity > 0.f && sun.shadowStrength > 0.f;
    // The light matrix keeps its identity default here; with shadows off, the lit pass does not
    // read it.
    if (!lit.shadows) return lit;
    lit.lightViewProjection =
        ShadowMap::FitLightViewProjection(frame.camera, sun.direction, sun.shadowDistance, shadowMap_.size());
    lit.shadowTexelWorld = ShadowMap::TexelWorldSize(frame.camera, sun.shadowDistance, shadowMap_.size());
    shadowMap_.Begin();
    meshPass_.DrawShadowCasters(lit.lightViewProjection, meshes_, stats_);
    shadowMap_.End();
    gl::CheckError("shadow pass");
    return lit;
}

void Renderer::BeginScene(const RenderFrame& frame, int width, int height) {
    if (frame.depthOfField.enabled) {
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
    // glClear obeys the depth mask, so depth writes must be on before the clear below.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const Color& bg = frame.background;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace sf

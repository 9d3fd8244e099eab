/*
 * Takes the scene drawn offscreen to the default framebuffer, either as a plain stretched copy or
 * through three fullscreen passes: shrink, blur, then combine the blurred result with the sharp
 * scene. BeginScene() has to run first in a frame, because it sizes and binds the targets that
 * Apply() and Present() read. Both of those leave the default framebuffer bound with a viewport of
 * the full size passed in.
 */
#include "platform/render/PostEffect.h"

#include <algorithm>

#include "platform/render/Shaders.h"

namespace sf {

PostEffect::PostEffect()
        : downsample_("depth of field: downsample", shaders::kFullscreenVertex, shaders::kDofDownsampleFragment,
                      shaders::kDofFocusFunctions),
          blur_("depth of field: blur", shaders::kFullscreenVertex, shaders::kDofBlurFragment),
          composite_("depth of field: composite", shaders::kFullscreenVertex, shaders::kDofCompositeFragment) {
    glGenVertexArrays(1, &emptyVertexArray_);
}

PostEffect::~PostEffect() { glDeleteVertexArrays(1, &emptyVertexArray_); }

void PostEffect::BeginScene(int width, int height) {
    scene_.Resize("depth-of-field scene", width, height, true);
    // Integer division drops the remainder, so a 1283-pixel-wide scene gets a 320-wide small
    // target. The floor of 1 keeps a tiny scene from asking for an empty texture.
    small_.Resize("depth-of-field quarter", std::max(width / kScale, 1), std::max(height / kScale, 1), false);
    blurred_.Resize("depth-of-field blur", small_.width(), small_.height(), false);
    // Comes last because a Resize() that remakes its target leaves that target's framebuffer
    // bound.
    scene_.Bind();
}

void PostEffect::Present(int width, int height) {
    scene_.BindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, scene_.width(), scene_.height(), 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Puts the read binding back to the default framebuffer too, which otherwise would still be
    // the scene.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

void PostEffect::Apply(const DepthOfField& settings, const CameraState& camera, int width, int height,
                       FrameStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_);
    // The blur's reach is set in screen pixels; the scene may be drawn smaller.
    float maxBlur = std::max(settings.aperture, 0.f) * float(height) / 960.f;
    // With a 1920-pixel-high screen, aperture 6 gives a maxBlur of 12. A scene 960 high makes this
    // 0.5, so the blur pass gets 12 * 0.5 / 4 = 1.5 small texels.
    float sceneScale = float(scene_.height()) / float(height);

    // Each pass reads a target an earlier one wrote and never the one it draws into, which GL
    // leaves undefined.
    small_.Bind();
    downsample_.Use();
    scene_.BindColor(0);
    scene_.BindDepth(1);
    downsample_.Set("uScene", 0);
    downsample_.Set("uDepth", 1);
    downsample_.Set("uSceneTexel", Vec2(1.f / float(scene_.width()), 1.f / float(scene_.height())));
    SetFocus(downsample_, settings, camera);
    DrawFullscreen(stats);

    blurred_.Bind();
    blur_.Use();
    small_.BindColor(0);
    blur_.Set("uSmall", 0);
    blur_.Set("uTexel", Vec2(1.f / float(small_.width()), 1.f / float(small_.height())));
    blur_.Set("uMaxBlur", maxBlur * sceneScale / float(kScale));
    blur_.Set("uFullBlur", maxBlur);
    DrawFullscreen(stats);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    composite_.Use();
    scene_.BindColor(0);
    blurred_.BindColor(2);
    composite_.Set("uScene", 0);
    composite_.Set("uBlurred", 2);
    composite_.Set("uScreenToScene", Vec2(float(scene_.width()) / float(width), float(scene_.height()) / float(height)));
    composite_.Set("uSceneTexel", Vec2(1.f / float(scene_.width()), 1.f / float(scene_.height())));
    // Uses the small size times kScale, not the scene's width: for 1283 pixels it is 1/1280, so
    // four scene pixels step exactly one blurred texel.
    composite_.Set("uBlurredScale", Vec2(1.f / float(blurred_.width() * kScale), 1.f / float(blurred_.height() * kScale)));
    composite_.Set("uMaxBlur", maxBlur);
    DrawFullscreen(stats);
    glEnable(GL_DEPTH_TEST);
}

void PostEffect::SetFocus(const Shader& shader, const DepthOfField& settings, const CameraState& camera) const {
    shader.Set("uNearFar", Vec2(camera.nearClip, camera.farClip));
    shader.Set("uFocus", settings.focusDistance);
}

void PostEffect::DrawFullscreen(FrameStats& stats) const {
    // Relies on the vertex array Apply() bound. The counts are added by hand, as GL reports none.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls += 1;
    stats.triangles += 1;
}

}  // namespace sf

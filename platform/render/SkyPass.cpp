#include "platform/render/SkyPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Shaders.h"

namespace sf {

SkyPass::SkyPass() : shader_("sky", shaders::kSkyVertex, shaders::kSkyFragment) {
    glGenVertexArrays(1, &emptyVertexArray_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &emptyVertexArray_); }

void SkyPass::Draw(const RenderFrame& frame, const Mat4& viewProjection, FrameStats& stats) {
    if (!frame.sky.enabled) return;
    const Sky& sky = frame.sky;
    // Fogged meshes fade into the fog colour; a horizon of the same colour hides
    // where the level ends.
    Color horizon = frame.fog.enabled ? frame.fog.color : sky.horizon;
    const DirectionalLight& sun = frame.sun;
    shader_.Use();
    shader_.Set("uInverseViewProjection", glm::inverse(viewProjection));
    shader_.Set("uCameraPosition", frame.camera.position);
    shader_.Set("uTop", Vec3(sky.top.r, sky.top.g, sky.top.b));
    shader_.Set("uHorizon", Vec3(horizon.r, horizon.g, horizon.b));
    shader_.Set("uGround", Vec3(sky.ground.r, sky.ground.g, sky.ground.b));
    shader_.Set("uToSun", -math::Normalized(sun.direction));
    shader_.Set("uSunColor", sun.enabled ? Vec3(sun.color.r, sun.color.g, sun.color.b) * sun.intensity : Vec3(0));
    // The far plane's blur for the depth of field's composite, as the meshes write theirs.
    float far = frame.camera.farClip, focus = frame.depthOfField.focusDistance;
    shader_.Set("uAlpha", frame.depthOfField.enabled ? std::clamp(std::abs(far - focus) / far, 0.f, 1.f) : 1.f);

    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // the far plane itself is where the clear left the depth
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    stats.drawCalls += 1;
    stats.triangles += 1;
}

}  // namespace sf

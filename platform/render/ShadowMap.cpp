#include "platform/render/ShadowMap.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace sf {
namespace {

// The eight corners of the view between the near plane and `distance` (or the far
// plane if nearer).
std::array<Vec3, 8> ViewSliceCorners(const CameraState& camera, float distance) {
    float n = camera.nearClip;
    float f = std::max(std::min(distance, camera.farClip), n + 1e-3f);
    float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    Vec3 forward = camera.forward(), up = camera.rotation * math::Up, right = camera.rotation * math::Right;
    std::array<Vec3, 8> corners;
    int i = 0;
    for (float z : {n, f})
        for (float sx : {-1.f, 1.f})
            for (float sy : {-1.f, 1.f})
                corners[i++] = camera.position + forward * z + right * (sx * z * t * camera.aspect()) + up * (sy * z * t);
    return corners;
}

}  // namespace

ShadowMap::ShadowMap(int size) : size_(size) {
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison gives each lookup a 2x2 blend of depth tests.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("shadow map framebuffer incomplete (status " + std::to_string(status) + ")");
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depthTexture_);
}

ShadowFit ShadowMap::Fit(const CameraState& camera, Vec3 lightDirection, float distance, int mapSize) {
    Vec3 dir = math::Normalized(lightDirection);
    if (glm::length(dir) < 0.5f) dir = {0, -1, 0};
    Vec3 up = std::abs(dir.y) > 0.99f ? math::Forward : math::Up;
    Mat4 rotation = glm::lookAtLH(Vec3(0), dir, up);

    // The box round the slice's corners as the light sees them: x and y across the
    // light, z along it.
    Vec3 lo(1e30f), hi(-1e30f);
    for (Vec3 corner : ViewSliceCorners(camera, distance)) {
        Vec3 c = Vec3(rotation * Vec4(corner, 1.f));
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // A square map, its side stepped, its centre moved in whole texels across the light;
    // the view stays clear of the border where shadows fade out.
    float extent = std::max(hi.x - lo.x, hi.y - lo.y) / (1.f - kBorderFade);
    float side = std::ceil(extent / kSideStep) * kSideStep;
    float texel = side / float(mapSize);
    float half = side * 0.5f;
    Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
    centre = glm::floor(centre / texel) * texel;
    // Casters up to a side and the slice's length beyond it, towards the light, still
    // throw shadows into it; a unit beyond its far end keeps rounding off the border.
    float reach = side + distance;
    Mat4 projection = glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                                      lo.z - reach, hi.z + 1.f);
    return {projection * rotation, texel};
}

Mat4 ShadowMap::SliceViewProjection(const CameraState& camera, float distance) {
    CameraState slice = camera;
    slice.farClip = std::max(std::min(distance, camera.farClip), camera.nearClip + 1e-3f);
    return camera::ProjectionMatrix(slice) * camera::ViewMatrix(slice);
}

void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Slope-scaled offset keeps lit faces from shadowing themselves (acne).
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.f, 4.f);
    glDisable(GL_CULL_FACE);
}

void ShadowMap::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
}

}  // namespace sf

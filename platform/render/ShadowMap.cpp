#include "platform/render/ShadowMap.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace sf {
namespace {

struct Sphere {
    Vec3 centre;
    float radius;
};

// The smallest sphere around the slice of the view between the near plane and
// `distance`. The far corners sit k times their forward distance off the axis, where
// k^2 = tan^2(fov/2) (1 + aspect^2); the centre goes where near and far corners are
// equally far, or at the far plane when that point lies beyond it.
Sphere ViewSliceBounds(const CameraState& camera, float distance) {
    float n = camera.nearClip;
    float f = std::max(std::min(distance, camera.farClip), n + 1e-3f);
    float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float k2 = t * t * (1.f + camera.aspect() * camera.aspect());
    float z = std::min((f + n) * (1.f + k2) * 0.5f, f);
    float radius = std::sqrt((f - z) * (f - z) + f * f * k2);
    return {camera.position + camera.forward() * z, std::ceil(radius)};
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

Mat4 ShadowMap::FitLightViewProjection(const CameraState& camera, Vec3 lightDirection, float distance, int mapSize) {
    Sphere bounds = ViewSliceBounds(camera, distance);
    Vec3 dir = math::Normalized(lightDirection);
    if (glm::length(dir) < 0.5f) dir = {0, -1, 0};
    Vec3 up = std::abs(dir.y) > 0.99f ? math::Forward : math::Up;
    Mat4 rotation = glm::lookAtLH(Vec3(0), dir, up);

    // Move the centre in whole texels across the light's view.
    float texel = 2.f * bounds.radius / float(mapSize);
    Vec4 c = rotation * Vec4(bounds.centre, 1.f);
    Vec3 snapped = Vec3(std::floor(c.x / texel) * texel, std::floor(c.y / texel) * texel, c.z);
    Vec3 centre = Vec3(glm::inverse(rotation) * Vec4(snapped, 1.f));

    // Casters up to a radius beyond the sphere, towards the light, still throw shadows.
    float r = bounds.radius;
    Mat4 view = glm::lookAtLH(centre - dir * (2.f * r), centre, up);
    Mat4 projection = glm::orthoLH_NO(-r, r, -r, r, 0.f, 3.f * r);
    return projection * view;
}

Mat4 ShadowMap::SliceViewProjection(const CameraState& camera, float distance) {
    CameraState slice = camera;
    slice.farClip = std::max(std::min(distance, camera.farClip), camera.nearClip + 1e-3f);
    return camera::ProjectionMatrix(slice) * camera::ViewMatrix(slice);
}

float ShadowMap::TexelWorldSize(const CameraState& camera, float distance, int mapSize) {
    return 2.f * ViewSliceBounds(camera, distance).radius / float(mapSize);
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

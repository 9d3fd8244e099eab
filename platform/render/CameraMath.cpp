/*
 * Converts between world points, pixels and rays straight from the camera's rotation, field of
 * view and viewport, without using the two matrices. Both pixel-to-world functions share
 * PixelDirection, and WorldToScreen does the same sums backwards.
 */
#include "platform/render/CameraMath.h"

#include <cmath>

namespace sf::camera {
namespace {

float TanHalfFov(const CameraState& camera) { return std::tan(glm::radians(camera.fieldOfView) * 0.5f); }

// The camera-space direction through a pixel, scaled so that its z is 1.
Vec3 PixelDirection(const CameraState& camera, Vec2 pixel) {
    float t = TanHalfFov(camera);
    // Maps 0..width to -1..1: in a viewport 540 wide, pixel 405 gives 0.5.
    float ndcX = 2.f * pixel.x / camera.viewportSize.x - 1.f;
    float ndcY = 2.f * pixel.y / camera.viewportSize.y - 1.f;
    return {ndcX * t * camera.aspect(), ndcY * t, 1.f};
}

}  // namespace

Mat4 ViewMatrix(const CameraState& camera) {
    Vec3 f = camera.rotation * math::Forward;
    Vec3 u = camera.rotation * math::Up;
    return glm::lookAtLH(camera.position, camera.position + f, u);
}

Mat4 ProjectionMatrix(const CameraState& camera) {
    return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), camera.aspect(), camera.nearClip, camera.farClip);
}

Vec3 WorldToScreen(const CameraState& camera, Vec3 worldPoint) {
    Vec3 local = glm::inverse(camera.rotation) * (worldPoint - camera.position);
    float t = TanHalfFov(camera);
    // A point on the camera plane has no pixel; keep the numbers finite.
    float z = std::abs(local.z) < 1e-7f ? std::copysign(1e-7f, local.z) : local.z;
    float ndcX = local.x / (z * t * camera.aspect());
    float ndcY = local.y / (z * t);
    // Returns the true local.z, not the adjusted z, so ScreenToWorld can use it as the distance.
    return {(ndcX + 1.f) * 0.5f * camera.viewportSize.x, (ndcY + 1.f) * 0.5f * camera.viewportSize.y, local.z};
}

Vec3 ScreenToWorld(const CameraState& camera, Vec3 screenPoint) {
    // The direction's z is 1, so scaling by screenPoint.z gives exactly that forward distance.
    Vec3 local = PixelDirection(camera, {screenPoint.x, screenPoint.y}) * screenPoint.z;
    return camera.position + camera.rotation * local;
}

CameraRay ScreenPointToRay(const CameraState& camera, Vec2 screenPoint) {
    Vec3 local = PixelDirection(camera, screenPoint);
    CameraRay ray;
    // Scaled before normalizing, while z is still 1, so the origin lands on the near plane for
    // every pixel.
    ray.origin = camera.position + camera.rotation * (local * camera.nearClip);
    ray.direction = glm::normalize(camera.rotation * local);
    return ray;
}

}  // namespace sf::camera

#pragma once
// The camera's geometry with no GL: the view and projection matrices the renderer
// draws with, and the conversions between world points and screen pixels the game
// aims with. Screen points are pixels with the origin at the bottom left; a screen
// point's z is the distance in front of the camera along its forward axis.
#include "platform/Math.h"

namespace sf {

struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation = math::Identity();  // the camera looks along rotation * +z
    float fieldOfView = 60.f;          // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    Vec2 viewportSize{540, 960};  // pixels

    Vec3 forward() const { return rotation * math::Forward; }
    float aspect() const { return viewportSize.y > 0 ? viewportSize.x / viewportSize.y : 1.f; }
};

// A half-line from `origin` along the unit vector `direction`.
struct CameraRay {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace camera {

// World to camera: +x right, +y up, +z forward (left-handed, like the world).
Mat4 ViewMatrix(const CameraState& camera);
// Camera to clip space, depth in -1..1.
Mat4 ProjectionMatrix(const CameraState& camera);

// The pixel a world point lands on, and its distance along the camera's forward axis
// (negative behind the camera).
Vec3 WorldToScreen(const CameraState& camera, Vec3 worldPoint);
// The world point on the ray through pixel (x, y) whose forward distance is z.
Vec3 ScreenToWorld(const CameraState& camera, Vec3 screenPoint);
// The ray through pixel (x, y), starting on the near plane.
CameraRay ScreenPointToRay(const CameraState& camera, Vec2 screenPoint);

}  // namespace camera
}  // namespace sf

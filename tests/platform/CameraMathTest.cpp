/*
 * Checks the conversions between world and screen against each other for three different cameras:
 * there and back, as rays through pixels, and through the view and projection matrices. A screen
 * point holds x and y in pixels, with y growing upwards, and the distance along the camera's
 * forward axis as z. Round trips alone would pass if both directions were mirrored alike, so one
 * test also pins right, up and depth to fixed expectations.
 */
#include "platform/render/CameraMath.h"

#include <gtest/gtest.h>

#include <vector>

namespace sf {
namespace {

struct CameraCase {
    const char* name;
    CameraState camera;
};

// Fields not set here, such as nearClip, keep the defaults of CameraState.
CameraState MakeCamera(Vec3 position, Vec3 eulerDegrees, float fov, Vec2 viewport) {
    CameraState c;
    c.position = position;
    c.rotation = math::Euler(eulerDegrees);
    c.fieldOfView = fov;
    c.viewportSize = viewport;
    return c;
}

// The identity camera can't reveal a wrong rotation order or sign, so the other two are moved and
// turned about several axes. Portrait and landscape views together expose a swapped aspect ratio.
std::vector<CameraCase> Cameras() {
    return {
        {"identity portrait", MakeCamera({0, 0, 0}, {0, 0, 0}, 60, {540, 960})},
        {"narrow, turned and pitched", MakeCamera({3, 2, -7}, {20, 135, 0}, 25, {540, 960})},
        {"wide, rolled, landscape", MakeCamera({-1, 5, 4}, {-35, -60, 15}, 100, {1280, 720})},
    };
}

void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST(CameraMath, ScreenAndWorldRoundTrip) {
    // The points suit the 540 x 960 view: its centre, two opposite corners and two others. In the
    // 1280 x 720 view y = 960 lies outside, and it must still survive the round trip, so the
    // conversions may not clamp.
    const Vec3 screenPoints[] = {{270, 480, 5}, {0, 0, 1}, {540, 960, 30}, {13.5f, 900, 0.5f}, {400, 77, 120}};
    for (const CameraCase& c : Cameras()) {
        SCOPED_TRACE(c.name);
        for (Vec3 s : screenPoints) {
            Vec3 world = camera::ScreenToWorld(c.camera, s);
            // Float error grows with distance, so the tolerance does too: 0.002 up to depth 1,
            // 0.24 at depth 120.
            ExpectNear(camera::WorldToScreen(c.camera, world), s, 2e-3f * std::max(1.f, s.z),
                       "screen -> world -> screen");
            Vec3 back = camera::ScreenToWorld(c.camera, camera::WorldToScreen(c.camera, world));
            ExpectNear(back, world, 1e-3f * std::max(1.f, s.z), "world -> screen -> world");
        }
    }
}

TEST(CameraMath, CentrePixelLooksAlongForward) {
    for (const CameraCase& c : Cameras()) {
        SCOPED_TRACE(c.name);
        Vec2 centre = c.camera.viewportSize * 0.5f;
        CameraRay ray = camera::ScreenPointToRay(c.camera, centre);
        ExpectNear(ray.direction, c.camera.forward(), 1e-5f, "ray direction");
        // Rays start on the near plane, while the depth given to ScreenToWorld is measured from
        // the camera's position.
        ExpectNear(ray.origin, c.camera.position + c.camera.forward() * c.camera.nearClip, 1e-4f, "ray origin");
        ExpectNear(camera::ScreenToWorld(c.camera, {centre.x, centre.y, 8.f}),
                   c.camera.position + c.camera.forward() * 8.f, 1e-4f, "point at distance 8");
        // Any pixel's ray passes through that pixel's world point.
        Vec3 far = camera::ScreenToWorld(c.camera, {10, 20, 50});
        CameraRay corner = camera::ScreenPointToRay(c.camera, {10, 20});
        // Away from the centre, depth 50 is the distance along forward and not along the ray, so
        // only directions are compared. The ray's own origin has to be used, as it isn't the
        // camera's position.
        ExpectNear(glm::normalize(far - corner.origin), corner.direction, 1e-4f, "corner ray");
    }
}

TEST(CameraMath, WorldRightAndUpAreScreenRightAndUp) {
    CameraState c = MakeCamera({0, 0, 0}, {0, 0, 0}, 60, {540, 960});
    Vec3 right = camera::WorldToScreen(c, {1, 0, 5});
    Vec3 up = camera::WorldToScreen(c, {0, 1, 5});
    EXPECT_GT(right.x, 270.f);
    EXPECT_FLOAT_EQ(right.y, 480.f);
    EXPECT_GT(up.y, 480.f);
    EXPECT_FLOAT_EQ(up.x, 270.f);
    EXPECT_FLOAT_EQ(right.z, 5.f);
    // Turned to look along +x (a positive turn about y), world -z is on the right.
    c.rotation = math::Euler({0, 90, 0});
    EXPECT_GT(camera::WorldToScreen(c, {5, 0, -1}).x, 270.f);
    EXPECT_LT(camera::WorldToScreen(c, {-5, 0, 0}).z, 0.f) << "behind the camera has negative depth";
}

TEST(CameraMath, MatricesAgreeWithTheDirectConversion) {
    const Vec3 worldPoints[] = {{0.5f, -0.3f, 4}, {-2, 1, 9}, {7, 3, 20}};
    for (const CameraCase& c : Cameras()) {
        SCOPED_TRACE(c.name);
        Mat4 viewProjection = camera::ProjectionMatrix(c.camera) * camera::ViewMatrix(c.camera);
        for (Vec3 w : worldPoints) {
            // Put the point in front of this camera first.
            Vec3 p = c.camera.position + c.camera.rotation * w;
            Vec4 clip = viewProjection * Vec4(p, 1.f);
            // The division is valid because these points lie in front of the camera, which makes w
            // positive. The result runs from -1 to 1 across the view, so 0 maps to pixel 270 of a
            // width of 540.
            Vec3 ndc = Vec3(clip) / clip.w;
            Vec3 s = camera::WorldToScreen(c.camera, p);
            EXPECT_NEAR((ndc.x + 1) * 0.5f * c.camera.viewportSize.x, s.x, 1e-2f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * c.camera.viewportSize.y, s.y, 1e-2f);
            EXPECT_NEAR(clip.w, s.z, 1e-3f) << "clip w is the forward distance";
            // Only depth has to be within range. A point may lie beside the view: at depth 20 the
            // 25 degree camera sees less than 5 units to each side, and the last point is 7
            // across.
            EXPECT_GT(ndc.z, -1.f);
            EXPECT_LT(ndc.z, 1.f);
        }
    }
}

}  // namespace
}  // namespace sf

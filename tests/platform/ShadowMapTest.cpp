/*
 * Checks the matrix that fits the sun's shadow map to a camera, without drawing anything. One test
 * projects points of the camera's view through it and expects them inside the clip range; the
 * other moves the camera and expects a fixed world point to shift by whole texels. The small
 * Camera helper builds the camera states both use.
 */
#include "platform/render/ShadowMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sf {
namespace {

CameraState Camera(Vec3 position, Vec3 euler, float fov) {
    CameraState c;
    c.position = position;
    c.rotation = math::Euler(euler);
    c.fieldOfView = fov;
    return c;
}

TEST(ShadowMap, FitCoversTheViewOutToTheShadowDistance) {
    const CameraState cameras[] = {Camera({0, 6, -8}, {25, 0, 0}, 60), Camera({10, 2, 3}, {5, 120, 0}, 40),
                                   Camera({-4, 15, 0}, {80, -30, 0}, 75)};
    const Vec3 sunDirections[] = {{0.3f, -1, 0.45f}, {0, -1, 0}, {-1, -0.2f, 0}};
    const float distance = 25;
    for (const CameraState& camera : cameras)
        for (Vec3 sun : sunDirections) {
            Mat4 light = ShadowMap::FitLightViewProjection(camera, sun, distance, 1024);
            // Corners and centres of the view between the near plane and the distance.
            for (float z : {camera.nearClip, distance * 0.5f, distance})
                for (Vec2 pixel : {Vec2(0, 0), Vec2(540, 960), Vec2(0, 960), Vec2(540, 0), Vec2(270, 480)}) {
                    Vec3 world = camera::ScreenToWorld(camera, {pixel.x, pixel.y, z});
                    // The clip values are compared without dividing by w, which counts on the
                    // matrix leaving w at 1, as a parallel projection does.
                    Vec4 clip = light * Vec4(world, 1.f);
                    for (int axis = 0; axis < 3; ++axis) {
                        ASSERT_GE(clip[axis], -1.f) << "axis " << axis << " at forward distance " << z;
                        ASSERT_LE(clip[axis], 1.f) << "axis " << axis << " at forward distance " << z;
                    }
                }
        }
}

TEST(ShadowMap, CameraMovesShiftTheMapByWholeTexels) {
    // Otherwise shadow edges crawl as the camera walks.
    CameraState camera = Camera({0, 6, -8}, {25, 0, 0}, 60);
    const Vec3 sun{0.3f, -1, 0.45f}, fixedPoint{1.3f, 0.2f, 4.1f};
    const int size = 1024;
    float texel = ShadowMap::TexelWorldSize(camera, 30, size);
    Vec4 before = ShadowMap::FitLightViewProjection(camera, sun, 30, size) * Vec4(fixedPoint, 1.f);
    for (Vec3 step : {Vec3(0.013f, 0, 0), Vec3(0, 0.21f, 0.07f), Vec3(-0.4f, 0, 1.1f)}) {
        CameraState moved = camera;
        moved.position += step;
        Vec4 after = ShadowMap::FitLightViewProjection(moved, sun, 30, size) * Vec4(fixedPoint, 1.f);
        // Only x and y pick a texel, so depth may change by any amount.
        for (int axis = 0; axis < 2; ++axis) {
            // Clip space is 2 wide over size texels, so half the size turns a difference into
            // texels: 2/1024 * 0.5 * 1024 = 1.
            float texels = (after[axis] - before[axis]) * 0.5f * float(size);
            EXPECT_NEAR(texels, std::round(texels), 0.02f) << "axis " << axis;
        }
    }
    EXPECT_GT(texel, 0.f);
}

}  // namespace
}  // namespace sf

/*
 * Checks how the shadow map is fitted to the camera's view, by arithmetic alone and without
 * drawing. Each test passes a camera, a sun direction, a shadow distance and a map size to
 * ShadowMap::Fit, then multiplies world points by the returned light matrix to see where they land
 * in clip space. One test bounds points of the view from both sides: inside the map, yet nearly
 * filling it. The other follows one fixed world point while the camera moves.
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

TEST(ShadowMap, FitHoldsTheViewOutToTheShadowDistanceAndLittleMore) {
    const CameraState cameras[] = {Camera({0, 6, -8}, {25, 0, 0}, 60), Camera({10, 2, 3}, {5, 120, 0}, 40),
                                   Camera({-4, 15, 0}, {80, -30, 0}, 75)};
    const Vec3 sunDirections[] = {{0.3f, -1, 0.45f}, {0, -1, 0}, {-1, -0.2f, 0}};
    const float distance = 25;
    const int size = 1024;
    for (const CameraState& camera : cameras)
        for (Vec3 sun : sunDirections) {
            SCOPED_TRACE(testing::Message() << "camera at " << camera.position.x << ", sun " << sun.x << " " << sun.z);
            ShadowFit fit = ShadowMap::Fit(camera, sun, distance, size);
            // Start inverted, so that the first point replaces both.
            Vec2 lo(1e9f), hi(-1e9f);
            // Corners and centres of the view between the near plane and the distance.
            for (float z : {camera.nearClip, distance * 0.5f, distance})
                for (Vec2 pixel : {Vec2(0, 0), Vec2(540, 960), Vec2(0, 960), Vec2(540, 0), Vec2(270, 480)}) {
                    Vec3 world = camera::ScreenToWorld(camera, {pixel.x, pixel.y, z});
                    Vec4 clip = fit.lightViewProjection * Vec4(world, 1.f);
                    // Across the light clear of the border's fade, along it within the range.
                    for (int axis = 0; axis < 3; ++axis) {
                        float bound = axis < 2 ? 1.f - ShadowMap::kBorderFade : 1.f;
                        ASSERT_GE(clip[axis], -bound) << "axis " << axis << " at forward distance " << z;
                        ASSERT_LE(clip[axis], bound) << "axis " << axis << " at forward distance " << z;
                    }
                    lo = glm::min(lo, Vec2(clip));
                    hi = glm::max(hi, Vec2(clip));
                }
            // Tight: along its longer side the view spans the map but for the side's
            // step and the centre's snap to a texel.
            float side = fit.texelWorld * float(size);
            // Clip space is 2 wide over a side of texelWorld * size world units, so a world length
            // times 2 / side is its length in clip units.
            float slack = 2.f * (ShadowMap::kSideStep + 2.f * fit.texelWorld) / side;
            EXPECT_GE(std::max(hi.x - lo.x, hi.y - lo.y), 2.f * (1.f - ShadowMap::kBorderFade) - slack);
        }
}

TEST(ShadowMap, CameraMovesShiftTheMapByWholeTexels) {
    // Otherwise shadow edges crawl as the camera walks.
    CameraState camera = Camera({0, 6, -8}, {25, 0, 0}, 60);
    const Vec3 sun{0.3f, -1, 0.45f}, fixedPoint{1.3f, 0.2f, 4.1f};
    const int size = 1024;
    ShadowFit fit = ShadowMap::Fit(camera, sun, 30, size);
    Vec4 before = fit.lightViewProjection * Vec4(fixedPoint, 1.f);
    for (Vec3 step : {Vec3(0.013f, 0, 0), Vec3(0, 0.21f, 0.07f), Vec3(-0.4f, 0, 1.1f)}) {
        CameraState moved = camera;
        moved.position += step;
        ShadowFit movedFit = ShadowMap::Fit(moved, sun, 30, size);
        // Exact equality is meant: with texels of another size, a shift counted in whole texels
        // would no longer keep the edges still.
        EXPECT_EQ(movedFit.texelWorld, fit.texelWorld) << "walking does not resize the map";
        Vec4 after = movedFit.lightViewProjection * Vec4(fixedPoint, 1.f);
        for (int axis = 0; axis < 2; ++axis) {
            // The clip range of 2 covers size texels, so half the size turns a clip shift into
            // texels: at 1024, a shift of 2/1024 is one texel.
            float texels = (after[axis] - before[axis]) * 0.5f * float(size);
            EXPECT_NEAR(texels, std::round(texels), 0.02f) << "axis " << axis;
        }
    }
}

}  // namespace
}  // namespace sf

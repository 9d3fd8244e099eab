// Culling: the lit passes draw only what the camera sees, the shadow pass only casters
// whose shadow can fall where the camera sees, small round shapes go coarser, and the
// picture is the one an unculled frame gives. The volumes are checked on their own,
// then on a small street drawn offscreen (EGL pbuffer, no display).
#include <gtest/gtest.h>

#include <memory>

#include "RenderFixtures.h"
#include "platform/render/Frustum.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowMap.h"

namespace sf {
namespace {

Mat4 Place(Vec3 position, Vec3 scale = Vec3(1)) {
    return glm::translate(Mat4(1.f), position) * glm::scale(Mat4(1.f), scale);
}

// At the origin looking along +z, a phone's portrait view.
CameraState StreetCamera() {
    CameraState c;
    c.position = {0, 2, 0};
    c.viewportSize = {180, 320};
    return c;
}

Mat4 ViewProjection(const CameraState& c) { return camera::ProjectionMatrix(c) * camera::ViewMatrix(c); }

TEST(Frustum, KeepsSpheresThatReachIntoTheView) {
    const Frustum view = Frustum::FromViewProjection(ViewProjection(StreetCamera()));
    struct Case {
        BoundingSphere sphere;
        bool seen;
        const char* what;
    };
    const Case cases[] = {
        {{{0, 2, 10}, 0.5f}, true, "straight ahead"},
        {{{0, 2, -3}, 1.f}, false, "behind the camera"},
        {{{0, 2, -0.5f}, 1.f}, true, "round the camera itself"},
        {{{12, 2, 10}, 1.f}, false, "far off to the right"},
        // The portrait view is narrow: at 10 units it is about 3.2 wide each side.
        {{{4, 2, 10}, 1.f}, true, "poking in at the right edge"},
        {{{0, 2, 2000}, 5.f}, false, "beyond the far plane"},
    };
    for (const Case& c : cases) EXPECT_EQ(view.Intersects(c.sphere), c.seen) << c.what;
}

TEST(Frustum, KeepsCastersWhoseShadowCanFallInTheSlice) {
    const CameraState camera = StreetCamera();
    const Frustum slice = Frustum::FromViewProjection(ShadowMap::SliceViewProjection(camera, 20));
    const Vec3 sunFromLeft = math::Normalized({1, -1, 0});  // travels right and down
    struct Case {
        BoundingSphere sphere;
        bool reaches;
        const char* what;
    };
    const Case cases[] = {
        {{{0, 1, 10}, 0.5f}, true, "in the slice"},
        {{{-15, 12, 10}, 1.f}, true, "out of view on the sun's side, high up: its shadow falls in the street"},
        {{{15, 1, 10}, 1.f}, false, "out of view on the far side: its shadow goes further away"},
        {{{0, 1, -5}, 1.f}, false, "behind the camera, the sun crossing sideways"},
        {{{0, 1, 40}, 1.f}, false, "beyond the shadow distance"},
    };
    for (const Case& c : cases) EXPECT_EQ(slice.ShadowReaches(c.sphere, sunFromLeft), c.reaches) << c.what;
}

TEST(Frustum, ASphereGrowsWithTheLargestScale) {
    BoundingSphere s = TransformSphere({{0, 0, 0}, 0.5f}, Place({1, 2, 3}, {0.5f, 4, 1}));
    EXPECT_EQ(s.centre, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(s.radius, 2.f);
}

class CullingRender : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            context_ = test::OpenOffscreenContext({}, 180, 320);
            renderer_ = std::make_unique<Renderer>();
        } catch (const std::exception& e) {
            FAIL() << "cannot render offscreen here: " << e.what();
        }
        frame_.camera = StreetCamera();
        frame_.camera.rotation = math::Euler({20, 0, 0});
        frame_.sun.direction = {1, -1, 0};
        frame_.sun.shadowDistance = 20;
        frame_.meshes.push_back({kPlaneMesh, Place({0, 0, 10}, {3, 1, 3}), {0.6f, 0.6f, 0.6f, 1}});
        // A balcony up and out of view on the sun's side throws its shadow across the street.
        frame_.meshes.push_back({kBoxMesh, Place({-8, 9, 8}, {3, 0.5f, 3}), {0.8f, 0.3f, 0.2f, 1}});
        // Out of view on the far side and behind the camera: nothing of theirs can
        // show. Beyond the shadow distance, in view down the street: lit, but it casts
        // no shadow.
        frame_.meshes.push_back({kSphereMesh, Place({12, 1, 8}, Vec3(2)), {0.2f, 0.8f, 0.2f, 1}});
        frame_.meshes.push_back({kSphereMesh, Place({0, 1, -6}, Vec3(2)), {0.2f, 0.8f, 0.2f, 1}});
        frame_.meshes.push_back({kSphereMesh, Place({0, 1, 35}, Vec3(2)), {0.2f, 0.8f, 0.2f, 1}});
    }

    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    RenderFrame frame_;
};

TEST_F(CullingRender, DrawsWhatCanShowAndKeepsTheShadowsOfWhatIsOutOfView) {
    renderer_->Render(frame_);
    const FrameStats& stats = renderer_->stats();
    EXPECT_EQ(stats.pass(RenderPass::Opaque).drawCalls, 2) << "in view: the street and the far sphere, no balcony";
    EXPECT_EQ(stats.pass(RenderPass::Shadows).triangles, 2 + 12) << "the street and the balcony cast; no sphere";
    Image culled = context_->ReadPixels();

    // The balcony's shadow is in the picture although the balcony is not.
    frame_.meshes.resize(1);
    renderer_->Render(frame_);
    Image street = context_->ReadPixels();
    int darker = 0;
    for (size_t i = 0; i < culled.rgba.size(); i += 4) darker += culled.rgba[i] + 30 < street.rgba[i];
    EXPECT_GT(darker, 500) << "the shadow of the balcony out of view falls on the street";
}

TEST_F(CullingRender, SmallRoundShapesAreDrawnWithFewerTriangles) {
    frame_.sun.shadows = false;
    const long street = 2;
    auto litTriangles = [&](Vec3 at, float size) {
        frame_.meshes.resize(1);
        frame_.meshes.push_back({kSphereMesh, Place(at, Vec3(size)), Color::White()});
        renderer_->Render(frame_);
        return renderer_->stats().pass(RenderPass::Opaque).triangles - street;
    };
    const long full = long(MeshBuilder::Sphere().triangleCount());
    EXPECT_EQ(litTriangles({0, 2, 1.5f}, 1.f), full) << "big on screen: the full sphere";
    long far = litTriangles({0, 2, 60}, 0.3f);
    EXPECT_GT(far, 0);
    EXPECT_LT(far, full / 4) << "a few pixels across: a coarse one";
}

}  // namespace
}  // namespace sf

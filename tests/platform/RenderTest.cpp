// Renders small fixtures offscreen (EGL pbuffer, no display) and checks the pixels.
// RENDER_TEST_DUMP=folder keeps every drawn picture there, to see what a failing
// check saw; SLOWFIRE_SCREENSHOT=file.png keeps the showcase scene (docs/lit_scene.png).
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "RenderFixtures.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ShapeTexture.h"

namespace sf {
namespace {

// LookAtOrigin makes this the background. Read back in 8 bits it is about 26, 51, 230 (0.1 * 255 =
// 25.5, 0.2 * 255 = 51, 0.9 * 255 = 229.5). Several checks below spell those numbers out, so a new
// colour here means new numbers there.
constexpr Color kBlue{0.1f, 0.2f, 0.9f, 1.f};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.f};

// The rightmost matrix acts first: scale, then rotation, then translation, so the position is
// neither scaled nor turned. A box of scale 3 placed at x = 1.5 therefore spans x = 0 to 3.
Mat4 Place(Vec3 position, Vec3 scale = Vec3(1), Quat rotation = math::Identity()) {
    return glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.f), scale);
}

// Gives each test its own context, renderer and frame. A test fills frame_, calls Draw, and looks
// up the pixel for a world point with At, which uses the same camera the picture was drawn with.
// frame_ is never cleared between draws, so a test can change one setting and draw the same scene
// again.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { Open({}); }

    void Open(GraphicsSettings settings, int width = 180, int height = 320) {
        // The renderer works inside the context, so it has to go first. This matters when a test
        // calls Open a second time and both still exist.
        renderer_.reset();
        context_.reset();
        try {
            context_ = test::OpenOffscreenContext(settings, width, height);
            renderer_ = std::make_unique<Renderer>();
        } catch (const std::exception& e) {
            // FAIL returns from Open only. In SetUp that is enough, because googletest then skips
            // the test body; a test that calls Open itself must stop on its own, or it goes on
            // with null pointers.
            FAIL() << "cannot render offscreen here: " << e.what();
        }
        // Takes the size the context really has, not the one asked for, so that projected points
        // and picture pixels share one grid.
        PixelSize size = context_->drawableSize();
        frame_.camera.viewportSize = {float(size.width), float(size.height)};
    }

    // Camera 4 units in front of the origin, looking along +z at it.
    void LookAtOrigin() {
        frame_.camera.position = {0, 0, -4};
        frame_.camera.rotation = math::Identity();
        frame_.background = kBlue;
    }

    // Needs a context and renderer from a successful Open. The pixels are read straight after
    // rendering, before another draw can replace them.
    Image Draw() {
        renderer_->Render(frame_);
        Image image = context_->ReadPixels();
        // The counter keeps the pictures of one test apart: the shadow test, which draws twice,
        // leaves its name followed by 0.png and 1.png.
        if (const char* dump = std::getenv("RENDER_TEST_DUMP"))
            image.WritePng(std::string(dump) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                           std::to_string(dumpCount_++) + ".png");
        return image;
    }
    int dumpCount_ = 0;

    // Projects with frame_.camera as it is now, so call it before moving the camera for the next
    // picture. The fraction of a pixel is cut off, and nothing here checks that the point is in
    // view.
    Rgba8 At(const Image& image, Vec3 world) const {
        Vec3 s = camera::WorldToScreen(frame_.camera, world);
        return image.ScreenPixel(int(s.x), int(s.y));
    }

    // Ranges from 0 to 765 and ignores alpha; the blue background gives 26 + 51 + 230 = 307.
    static int Brightness(Rgba8 c) { return c.r + c.g + c.b; }

    // Members are destroyed in reverse order, so keeping context_ above renderer_ makes the
    // renderer go first here too, as in Open.
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    RenderFrame frame_;
};

TEST_F(RenderTest, RedCubeIsLitRedOnTheBlueBackground) {
    LookAtOrigin();
    // This is the way the light travels, not where the sun stands. The positive z carries it away
    // from the camera and onto the box face at z = -0.5.
    frame_.sun.direction = {0.4f, -0.5f, 1.f};
    frame_.meshes.push_back({kBoxMesh, Place({0, 0, 0}), kRed});
    Image image = Draw();
    ASSERT_EQ(image.width, 180);

    // The cube's middle lies inside it, but the camera looks straight along z, so this is also the
    // pixel of the middle of the near face.
    Rgba8 centre = At(image, {0, 0, 0});
    EXPECT_GT(centre.r, 150) << "the sun lights the face towards the camera";
    EXPECT_LT(centre.g, 70);
    EXPECT_LT(centre.b, 70);
    Rgba8 corner = image.ScreenPixel(2, 2);
    EXPECT_NEAR(corner.r, 26, 2);
    EXPECT_NEAR(corner.g, 51, 2);
    EXPECT_NEAR(corner.b, 230, 2);
    EXPECT_FALSE(context_->versionString().empty());
}

TEST_F(RenderTest, ObjectsAppearWhereTheCameraMathPutsThem) {
    // A mirrored picture or a camera looking backwards moves these to the wrong side.
    LookAtOrigin();
    struct Probe {
        Vec3 position;
        Color color;
    };
    const Probe probes[] = {
        {{1.2f, 0, 0}, {0, 1, 0, 1}}, {{-1.2f, 1.5f, 0}, {1, 1, 0, 1}}, {{0, -1.8f, 1}, {1, 0, 1, 1}}};
    for (const Probe& p : probes) frame_.meshes.push_back({kSphereMesh, Place(p.position, Vec3(0.6f)), p.color});
    frame_.sun.direction = {0, 0, 1};
    frame_.ambient = Color::Black();
    Image image = Draw();
    EXPECT_GT(camera::WorldToScreen(frame_.camera, probes[0].position).x, 90.f) << "+x is on the right";
    for (const Probe& p : probes) {
        // The sun behind the camera lights each sphere's middle; its highlight adds a
        // little white, so check which channels are strong rather than exact values.
        Rgba8 c = At(image, p.position);
        const int channels[] = {c.r, c.g, c.b};
        const float wanted[] = {p.color.r, p.color.g, p.color.b};
        for (int i = 0; i < 3; ++i) {
            if (wanted[i] > 0.5f)
                EXPECT_GT(channels[i], 150) << "channel " << i << " at " << p.position.x << "," << p.position.y;
            else
                EXPECT_LT(channels[i], 90) << "channel " << i << " at " << p.position.x << "," << p.position.y;
        }
    }
    Rgba8 mirrored = At(image, {-1.2f, 0, 0});
    EXPECT_EQ(Brightness(mirrored), 26 + 51 + 230) << "nothing where +x would land if mirrored";
}

TEST_F(RenderTest, SunShadowDarkensTheFloorUnderABox) {
    frame_.camera.position = {0, 6, -6};
    frame_.camera.rotation = math::Euler({45, 0, 0});
    // Straight down, so the shadow lies exactly below the box, which covers -0.75 to 0.75 in x and
    // z.
    frame_.sun.direction = {0, -1, 0};
    frame_.meshes.push_back({kPlaneMesh, Place({0, 0, 0}), Color(0.5f, 0.5f, 0.5f)});
    frame_.meshes.push_back({kBoxMesh, Place({0, 2, 0}, Vec3(1.5f)), kRed});
    // Both points have the same z, and only the first is within 0.75 of the middle. The camera
    // still sees it: its ray is about 0.3 high on reaching the box's front at z = -0.75, well
    // under the bottom at 1.25.
    const Vec3 underBox{0.4f, 0.01f, -0.5f}, inSun{2.5f, 0.01f, -0.5f};
    // Drawing the same scene without shadows shows that the dark spot comes from the shadow and
    // not from the floor or the viewing angle.
    for (bool shadows : {true, false}) {
        frame_.sun.shadows = shadows;
        Image image = Draw();
        int shaded = Brightness(At(image, underBox)), lit = Brightness(At(image, inSun));
        if (shadows)
            EXPECT_LT(shaded, lit * 0.7) << "under the box the floor gets mostly ambient";
        else
            EXPECT_NEAR(shaded, lit, 6) << "without shadows the floor is evenly lit";
    }
}

TEST_F(RenderTest, ManyObjectsDrawInFewCalls) {
    frame_.camera.position = {0, 10, -20};
    frame_.camera.rotation = math::Euler({25, 0, 0});
    const Color colors[] = {kRed, {0.2f, 0.8f, 0.3f, 1}, {0.9f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 300; ++i)
        frame_.meshes.push_back(
            {i % 4 == 0 ? kSphereMesh : kBoxMesh, Place({float(i % 20) - 10.f, 0.5f, float(i / 20)}), colors[i % 3]});
    frame_.meshes.push_back({kPlaneMesh, Place({0, 0, 5}, Vec3(3)), Color::White(), Color::Black(), false});
    renderer_->Render(frame_);
    // Three meshes, the spheres far enough to be drawn at two coarser sizes: each size
    // one lit call, and the ones that cast one shadow call.
    const FrameStats& stats = renderer_->stats();
    EXPECT_LE(stats.pass(RenderPass::Opaque).drawCalls, 4);
    EXPECT_LE(stats.pass(RenderPass::Shadows).drawCalls, 3);
    const long unculled = 225L * 12 + 75L * long(MeshBuilder::Sphere().triangleCount()) + 2;
    EXPECT_LT(stats.pass(RenderPass::Opaque).triangles, unculled / 2) << "small spheres are coarse, the edges culled";
    EXPECT_GT(stats.pass(RenderPass::Opaque).triangles, 100L * 12) << "most boxes are in view";
}

TEST_F(RenderTest, SpritesAndParticlesBlend) {
    LookAtOrigin();
    // The id comes from this renderer's own texture store, so it has to be added after Open.
    TextureId circle = renderer_->textures().Add(ShapeTexture::Circle(32));
    frame_.sprites.push_back({{-1, 0, 0}, {1, 1}, {1, 1, 0, 1}, circle});
    frame_.sprites.push_back({{-1, 1.2f, 0}, {1, 1}, {1, 1, 1, 0.5f}});
    frame_.particles.push_back({{1, 0, 0}, {1, 1}, {1, 0, 0, 1}, 0, 0, BlendMode::Additive});
    Image image = Draw();
    Rgba8 sprite = At(image, {-1, 0, 0});
    EXPECT_GT(sprite.r, 240);
    EXPECT_LT(sprite.b, 15);
    // The sprite reaches 0.5 from its middle in x and y. An offset of 0.45 in both is still inside
    // that square but 0.64 from the middle, outside the circle.
    Rgba8 spriteCorner = At(image, {-1.45f, -0.45f, 0});
    EXPECT_GT(spriteCorner.b, 220) << "the circle's transparent corner shows the background";
    Rgba8 half = At(image, {-1, 1.2f, 0});
    // Half of white over the background's red: 0.5 * 255 + 0.5 * 26 = 140.5.
    EXPECT_NEAR(half.r, (26 + 255) / 2, 3) << "half-transparent white";
    Rgba8 added = At(image, {1, 0, 0});
    // Additive red is 26 + 255, which stops at 255; it adds no blue, so the blue stays at 230.
    EXPECT_EQ(added.r, 255) << "red added to the background";
    EXPECT_NEAR(added.b, 230, 2);
}

TEST_F(RenderTest, DepthOfFieldBlursWhatIsOutOfFocus) {
    LookAtOrigin();
    // With no sun, a black surface and a white glow, the box is one flat white, so any in-between
    // pixel comes from the edge and not from shading.
    frame_.sun.enabled = false;
    // A glowing white box whose left edge crosses the centre of the screen, 4 units away.
    frame_.meshes.push_back({kBoxMesh, Place({1.5f, 0, 0}, Vec3(3, 3, 0.2f)), Color::Black(), Color::White()});
    // Draws with the given focus distance and returns how many pixels the edge takes to go from
    // background to box.
    auto edgeWidth = [&](float focus) {
        frame_.depthOfField = {true, focus, 20.f};
        Image image = Draw();
        // The box is 0.2 deep, so its near left edge is at z = -0.1, which is 3.9 from the camera.
        // The sharp case below focuses on exactly that distance.
        int x0 = int(camera::WorldToScreen(frame_.camera, {0, 0, -0.1f}).x), y = image.height / 2;
        int between = 0;  // pixels neither background nor box
        for (int x = x0 - 20; x <= x0 + 20; ++x) {
            int g = image.ScreenPixel(x, y).g;
            // Green is 51 in the background and 255 in the box, so values from 61 to 239 belong to
            // the blend between them.
            between += g > 60 && g < 240;
        }
        return between;
    };
    EXPECT_LE(edgeWidth(3.9f), 2) << "in focus the edge stays sharp";
    EXPECT_GE(edgeWidth(40.f), 5) << "out of focus the edge spreads";
}

TEST_F(RenderTest, ASmallerSceneIsStretchedOverTheWholeScreen) {
    LookAtOrigin();
    frame_.sun.enabled = false;
    // A glowing white box left of the centre: where it lands must not move, with or
    // without the blur, whatever size the scene is drawn at.
    frame_.meshes.push_back({kBoxMesh, Place({-0.6f, 0, 0}), Color::Black(), Color::White()});
    const Vec3 inside{-0.6f, 0, -0.5f}, outside{0.6f, 0, -0.5f}, corner{-1.f, 1.9f, -0.5f};
    struct Case {
        float scale;
        bool blurred;
    };
    for (Case c : {Case{1.f, false}, Case{0.5f, false}, Case{0.5f, true}, Case{0.7f, true}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.blurred ? " blurred" : ""));
        frame_.sceneScale = c.scale;
        // Focused on the box: it stays sharp, the background (blue, far) blurs into itself.
        frame_.depthOfField = {c.blurred, 3.5f, 6.f};
        // Red on the screen beforehand: whatever the scene leaves uncovered shows.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Image image = Draw();
        EXPECT_GT(Brightness(At(image, inside)), 700) << "the box where the camera puts it";
        Rgba8 right = At(image, outside), top = At(image, corner);
        EXPECT_GT(right.b, 200) << "the background right of it";
        EXPECT_LT(right.r, 60);
        EXPECT_GT(top.b, 200) << "the scene reaches the screen's corner";
        EXPECT_LT(top.r, 60);
    }
}

TEST_F(RenderTest, GradientSkyRunsFromHorizonToTopAndStaysBehindMeshes) {
    frame_.camera.position = {0, 1, 0};
    frame_.sky = {true, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    frame_.sun.enabled = false;
    frame_.meshes.push_back({kBoxMesh, Place({0, 1, 5}, Vec3(0.5f)), kRed});
    struct Look {
        float pitch;  // degrees, down is positive
        int x, y;     // the pixel looked at
        Rgba8 near;   // what it shows, within a few steps
    };
    // Looking up, the top of the picture is almost the top colour; looking level, the
    // middle row is the horizon; looking down, the bottom is the ground.
    const Look looks[] = {
        {-80, 90, 310, {10, 10, 255, 255}}, {0, 10, 160, {255, 255, 255, 255}}, {80, 90, 10, {0, 255, 0, 255}}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.pitch);
        frame_.camera.rotation = math::Euler({look.pitch, 0, 0});
        Image image = Draw();
        Rgba8 c = image.ScreenPixel(look.x, look.y);
        EXPECT_NEAR(c.r, look.near.r, 40);
        EXPECT_NEAR(c.g, look.near.g, 40);
        EXPECT_NEAR(c.b, look.near.b, 40);
    }
    frame_.camera.rotation = math::Identity();
    Rgba8 box = At(Draw(), {0, 1, 4.75f});
    EXPECT_GT(box.r, 50);
    EXPECT_LT(box.b, 40) << "the sky is drawn only where no mesh is";
}

TEST_F(RenderTest, ToonBandsStepTheSunlightAndRimLightsTheSilhouette) {
    LookAtOrigin();
    frame_.sun.direction = {1, 0, 0};  // grazing the sphere from the left
    frame_.ambient = Color::Black();
    frame_.meshes.push_back({kSphereMesh, Place({0, 0, 0}, Vec3(2)), Color::White()});
    // Draws with whatever frame_ holds at the moment of the call, so the number of bands has to be
    // set before each use.
    auto row = [&]() {
        Image image = Draw();
        std::vector<int> values;
        // Above the equator, clear of the highlight the sun draws on it.
        for (float x = -0.75f; x <= 0.f; x += 0.05f) values.push_back(At(image, {x, 0.5f, -1.f}).r);
        return values;
    };
    frame_.toon.bands = 0;
    std::vector<int> smooth = row();
    frame_.toon.bands = 3;
    std::vector<int> banded = row();
    // Light levels that two or more samples share: a band edge may catch one sample
    // half-way, a smooth fall-off catches nearly every sample at its own value.
    auto levels = [](const std::vector<int>& v) {
        // Returns how many distinct levels there are and how many of them at least two samples
        // share. The values 26, 26, 90, 130, 130 give 3 levels, of which 2 are shared.
        size_t shared = 0;
        std::vector<int> counted;
        for (int value : v) {
            auto near = [&](int other) { return std::abs(other - value) < 6; };
            // The first sample of a level stands for it; later ones within 5 steps are not counted
            // again.
            if (std::any_of(counted.begin(), counted.end(), near)) continue;
            counted.push_back(value);
            if (std::count_if(v.begin(), v.end(), near) >= 2) ++shared;
        }
        return std::pair(counted.size(), shared);
    };
    EXPECT_GT(levels(smooth).first, 8u) << "smooth light falls off gradually";
    // Three flat levels have two edges between them, and each edge may add one half-way sample: 3
    // + 2 = 5.
    EXPECT_LE(levels(banded).first, 5u);
    EXPECT_EQ(levels(banded).second, 3u) << "three flat levels";

    // Rim on: the outline brightens; rim off: it is as dark as without light.
    frame_.sun.enabled = false;
    frame_.meshes[0].color = {0.2f, 0.2f, 0.2f, 1};
    frame_.toon.rim = {1, 0, 0, 1};
    // The rim amount belongs to the mesh, its colour to the frame. The point lies just inside the
    // outline: 0.97 / 3.8 = 0.255, where a sphere of radius 1 seen from 4 units away ends at
    // 0.258.
    auto edge = [&](float rim) {
        frame_.meshes[0].rim = rim;
        return At(Draw(), {0.97f, 0, -0.2f}).r;
    };
    EXPECT_LT(edge(0.f), 40);
    EXPECT_GT(edge(1.f), 200);
}

TEST_F(RenderTest, DesktopCoreContextDrawsTheSamePicture) {
    LookAtOrigin();
    frame_.meshes.push_back({kCapsuleMesh, Place({0, 0, 0}), kRed});
    // Must be drawn before Open replaces the context and renderer; frame_ survives that, so both
    // pictures show the same scene.
    Image es = Draw();
    GraphicsSettings coreOnly;
    coreOnly.allowEs = false;
    // Open's own failure would only return here, so this stops the test before the null context is
    // used.
    ASSERT_NO_FATAL_FAILURE(Open(coreOnly));
    ASSERT_FALSE(context_->isEs()) << context_->versionString();
    Image core = Draw();
    // The loop below indexes both pictures by the size of the first.
    ASSERT_EQ(es.rgba.size(), core.rgba.size());
    int differing = 0;
    // Differences of up to 2 steps per byte pass, which leaves room for rounding.
    for (size_t i = 0; i < es.rgba.size(); ++i) differing += std::abs(int(es.rgba[i]) - int(core.rgba[i])) > 2;
    EXPECT_EQ(differing, 0);
    // Two black pictures would match as well, so the capsule must also show some light.
    EXPECT_GT(Brightness(At(core, {0, 0, 0})), 150);
}

// A small lit level with everything at once: shadows, point lights, fog, a sprite and
// particles. Run with SLOWFIRE_SCREENSHOT=path to keep the picture.
class ShowcaseTest : public RenderTest {
protected:
    // Replaces the base SetUp and does not call it, so only this larger context is opened.
    void SetUp() override { Open({}, 540, 960); }

    void Build() {
        frame_.camera.position = {0, 7.5f, -11};
        frame_.camera.rotation = math::Euler({30, 0, 0});
        frame_.camera.fieldOfView = 55;
        frame_.sun.direction = {0.55f, -1.f, 0.4f};
        frame_.sun.color = {1.f, 0.95f, 0.85f, 1};
        frame_.sun.intensity = 0.85f;
        frame_.fog = {true, {0.62f, 0.72f, 0.84f, 1}, 18, 50};
        frame_.background = frame_.fog.color;
        frame_.meshes.push_back({kPlaneMesh, Place({0, 0, 15}, Vec3(8, 1, 8)), {0.52f, 0.6f, 0.48f, 1}});
        const Color crate{0.78f, 0.55f, 0.32f, 1}, stone{0.6f, 0.6f, 0.65f, 1};
        frame_.meshes.push_back({kBoxMesh, Place({-3, 0.75f, 1}, Vec3(1.5f)), crate});
        frame_.meshes.push_back({kBoxMesh, Place({-3.2f, 2.1f, 1.2f}, Vec3(1.2f), math::Euler({0, 25, 0})), crate});
        frame_.meshes.push_back({kBoxMesh, Place({3.5f, 1.5f, 4}, Vec3(2, 3, 1)), stone});
        frame_.meshes.push_back({kCylinderMesh, Place({-1, 1.5f, 6}, Vec3(1, 1.5f, 1)), stone});
        frame_.meshes.push_back({kSphereMesh, Place({1.5f, 0.6f, -1}, Vec3(1.2f)), {0.25f, 0.45f, 0.9f, 1}});
        // The player stand-in: a red capsule with a glowing visor.
        frame_.meshes.push_back({kCapsuleMesh, Place({0, 1, 1.5f}, Vec3(0.8f, 0.5f, 0.8f)), {0.85f, 0.2f, 0.2f, 1}});
        frame_.meshes.push_back(
            {kBoxMesh, Place({0, 1.3f, 1.15f}, Vec3(0.5f, 0.12f, 0.1f)), Color::Black(), {0.3f, 0.9f, 1.f, 1}, false});
        for (int i = 0; i < 6; ++i)
            frame_.meshes.push_back({kBoxMesh,
                                     Place({-5.f + 2.f * float(i), 0.25f, 11}, Vec3(1, 0.5f, 1)),
                                     {0.35f + 0.1f * float(i), 0.3f, 0.55f - 0.05f * float(i), 1}});
        frame_.pointLights.push_back({true, {2.2f, 1.f, 1.8f}, {1, 0.55f, 0.2f, 1}, 1.6f, 5});
        frame_.pointLights.push_back({true, {4.5f, 1.f, 2.2f}, {0.3f, 0.5f, 1, 1}, 1.2f, 5});

        heart_ = renderer_->textures().Add(ShapeTexture::Heart(64));
        TextureId dot = renderer_->textures().Add(ShapeTexture::SoftCircle(32));
        frame_.sprites.push_back({heartPosition_, {0.7f, 0.7f}, {1, 0.25f, 0.3f, 1}, heart_});
        // Sparks over the orange light, and a sprite hidden behind the stone block.
        for (int i = 0; i < 40; ++i) {
            float a = float(i) * 2.4f, r = 0.15f + 0.02f * float(i);
            Vec3 p{2.2f + r * std::cos(a), 0.8f + 0.05f * float(i), 1.8f + r * std::sin(a)};
            frame_.particles.push_back({p, Vec2(0.35f - 0.006f * float(i)), {1, 0.6f, 0.2f, 0.9f}, dot, float(i) * 20});
        }
        frame_.sprites.push_back({hiddenPosition_, {0.6f, 0.6f}, {1, 0, 1, 1}});
    }

    TextureId heart_ = 0;
    const Vec3 heartPosition_{0, 2.6f, 1.5f};
    // Half a unit behind the block, whose back is at z = 4.5. Build and the test share both
    // positions, so the checks follow when a sprite is moved.
    const Vec3 hiddenPosition_{3.5f, 1.5f, 5.f};
};

TEST_F(ShowcaseTest, LitSceneShowsShadowsSpritesAndParticles) {
    Build();
    Image image = Draw();
    if (const char* path = std::getenv("SLOWFIRE_SCREENSHOT")) image.WritePng(path);

    Rgba8 heart = At(image, heartPosition_);
    EXPECT_GT(heart.r, 200);
    EXPECT_LT(heart.g, 100);
    Rgba8 hidden = At(image, hiddenPosition_);
    // A visible sprite would be strong in red and blue with little green, while the grey stone has
    // nearly equal channels.
    EXPECT_FALSE(hidden.r > 200 && hidden.b > 200 && hidden.g < 80) << "the block in front hides the sprite";
    // The floor beside the crates, towards the sun's shadow side, against open floor.
    int shaded = Brightness(At(image, {-2.f, 0, 2.6f}));
    int open = Brightness(At(image, {-1.f, 0, -2.5f}));
    EXPECT_LT(shaded, open * 0.8) << "the crates throw a shadow away from the sun";
    Rgba8 sparks = At(image, {2.2f, 1.5f, 1.8f});
    EXPECT_GT(sparks.r, 230) << "additive sparks glow";
}

}  // namespace
}  // namespace sf

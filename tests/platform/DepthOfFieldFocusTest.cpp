// The slow-motion blur through the scene's components: a post-process volume that
// follows a focus target keeps that target's pixels sharp while the rest blurs.
// Drawn offscreen (EGL pbuffer, no display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "RenderFixtures.h"
#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"

namespace sf {
namespace {

class DepthOfFieldFocus : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            context_ = test::OpenOffscreenContext({}, 180, 320);
            renderer_ = std::make_unique<Renderer>();
        } catch (const std::exception& e) {
            FAIL() << "cannot render offscreen here: " << e.what();
        }
        Screen().width = context_->drawableSize().width;
        Screen().height = context_->drawableSize().height;
        Graphics().AttachRenderer(renderer_.get());

        GameObject* cam = engine_.scene().CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->backgroundColor = Color::Black();
        volume_ = cam->AddComponent<PostProcessVolume>();
        // Focused short of everything, as the slow motion's fixed focus was.
        volume_->depthOfField = {true, 3.f, 12.f};
        glowing_ = std::make_shared<Material>();
        glowing_->SetMainColor(Color::Black());
        glowing_->SetColor(Material::kEmissionColor, Color::White());
        // The target's left edge crosses the screen's middle row at x = 0; the wall
        // far behind shows its own edge above it.
        target_ = Glowing("Target", {1.5f, 0, 8}, {3, 1.5f, 0.2f});
        Glowing("Far wall", {-6, 8, 40}, {12, 8, 0.2f});
    }

    void TearDown() override { Graphics().AttachRenderer(nullptr); }

    GameObject* Glowing(const char* name, Vec3 position, Vec3 scale) {
        GameObject* o = engine_.scene().CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->sharedMaterialAsset = Asset<Material>(glowing_, "materials/glowing.json");
        return o;
    }

    // Pixels part-way between background and glow along `row` around `x0`: 0 to 2
    // for a sharp edge, more as the edge spreads.
    int EdgeSpread(const Image& image, int x0, int row) const {
        int between = 0;
        for (int x = x0 - 20; x <= x0 + 20; ++x) {
            int g = image.ScreenPixel(x, row).g;
            between += g > 40 && g < 215;
        }
        return between;
    }

    struct Spreads {
        int target, wall;
    };
    Spreads Draw() {
        Graphics().Render();
        Image image = context_->ReadPixels();
        if (const char* dump = std::getenv("RENDER_TEST_DUMP"))
            image.WritePng(std::string(dump) + "/dof_" + std::to_string(dumps_++) + ".png");
        Camera* cam = Camera::main();
        Vec3 targetEdge = cam->WorldToScreenPoint({0, 0, 7.9f});
        Vec3 wallEdge = cam->WorldToScreenPoint({0, 6, 39.9f});
        return {EdgeSpread(image, int(targetEdge.x), int(targetEdge.y)),
                EdgeSpread(image, int(wallEdge.x), int(wallEdge.y))};
    }

    Engine engine_;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<Material> glowing_;
    PostProcessVolume* volume_ = nullptr;
    GameObject* target_ = nullptr;
    int dumps_ = 0;
};

TEST_F(DepthOfFieldFocus, KeepsTheTargetSharpAndBlursTheRest) {
    Spreads fixed = Draw();
    EXPECT_GE(fixed.target, 4) << "a fixed focus short of the target blurs it";

    volume_->SetFocusTarget(target_);
    Spreads followed = Draw();
    EXPECT_LE(followed.target, 2) << "the target's edge stays sharp";
    EXPECT_GE(followed.wall, 4) << "what lies far behind it still blurs";

    // The target walks on: the focus goes with it.
    target_->transform().SetPosition({1.5f, 0, 14});
    EXPECT_NEAR(volume_->FocusDistance({0, 0, 0}, {0, 0, 1}), 14.f, 1e-4f);
}

TEST_F(DepthOfFieldFocus, FallsBackToTheAuthoredFocusOnceTheTargetIsGone) {
    volume_->SetFocusTarget(target_);
    Destroy(target_);
    engine_.scene().FlushDestroyed();
    EXPECT_EQ(volume_->focusTarget(), nullptr);
    EXPECT_FLOAT_EQ(volume_->FocusDistance({0, 0, 0}, {0, 0, 1}), 3.f);
}

}  // namespace
}  // namespace sf

// Draws a small interface offscreen (EGL pbuffer, no display) and checks the pixels.
// With UI_PICTURE=<file.png> set, the picture is also written there.
#include "platform/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixtures.h"
#include "UiFixtures.h"
#include "platform/render/Gl.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/RectTransform.h"

namespace sf {
namespace {

// The picture in docs/ui_canvas.png: a top bar with lives and money, a title, a
// level timer and bar, and the play button.
const char* kScreen = R"([
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Lives", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
        "anchoredPosition": [40, -40], "sizeDelta": [420, 120]},
       {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleLeft", "childForceExpandWidth": false}],
     "children": [
       {"name": "Heart1", "components": [{"type": "RectTransform", "sizeDelta": [120, 110]},
          {"type": "Image", "sprite": "heart", "color": [0.9, 0.1, 0.15, 1], "preserveAspect": true}]},
       {"name": "Heart2", "components": [{"type": "RectTransform", "sizeDelta": [120, 110]},
          {"type": "Image", "sprite": "heart", "color": [0.9, 0.1, 0.15, 1], "preserveAspect": true}]},
       {"name": "Heart3", "components": [{"type": "RectTransform", "sizeDelta": [120, 110]},
          {"type": "Image", "sprite": "heart", "color": [1, 1, 1, 0.25], "preserveAspect": true}]}]},
    {"name": "Money", "components": [
       {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-40, -40], "sizeDelta": [420, 120]},
       {"type": "Text", "text": "$1250", "fontSize": 80, "fontStyle": "Bold", "alignment": "MiddleRight",
        "color": "#ffd23f", "outlineColor": [0, 0, 0, 0.8], "outlineWidth": 4}]},
    {"name": "Title", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [0, -300], "sizeDelta": [-80, 160]},
       {"type": "Text", "text": "LEVEL 3", "fontSize": 130, "fontStyle": "Bold", "alignment": "MiddleCenter",
        "color": [1, 1, 1, 1]}]},
    {"name": "Goal", "components": [
       {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [0, -470], "sizeDelta": [-80, 100]},
       {"type": "Text", "text": "★ Clear the warehouse ★", "fontSize": 64, "alignment": "MiddleCenter",
        "color": [0.85, 0.88, 0.95, 1]}]},
    {"name": "TimerTrack", "components": [
       {"type": "RectTransform", "sizeDelta": [360, 360], "anchoredPosition": [-250, 0]},
       {"type": "Image", "sprite": "circle", "color": [1, 1, 1, 0.12]}]},
    {"name": "Timer", "components": [
       {"type": "RectTransform", "sizeDelta": [360, 360], "anchoredPosition": [-250, 0]},
       {"type": "Image", "sprite": "circle", "color": [0.2, 0.85, 0.4, 1], "fillMethod": "Radial360",
        "fillOrigin": 2, "fillAmount": 0.7}]},
    {"name": "RingTrack", "components": [
       {"type": "RectTransform", "sizeDelta": [360, 360], "anchoredPosition": [250, 0]},
       {"type": "Image", "sprite": "ring", "color": [1, 1, 1, 0.12]}]},
    {"name": "Ring", "components": [
       {"type": "RectTransform", "sizeDelta": [360, 360], "anchoredPosition": [250, 0]},
       {"type": "Image", "sprite": "ring", "color": [0.3, 0.75, 1, 1], "fillMethod": "Radial360",
        "fillOrigin": 2, "fillClockwise": false, "fillAmount": 0.4}],
     "children": [
       {"name": "RingLabel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "40%", "fontSize": 72, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}]},
    {"name": "BarTrack", "components": [
       {"type": "RectTransform", "sizeDelta": [800, 60], "anchoredPosition": [0, -330]},
       {"type": "Image", "sprite": "roundedBox", "cornerRadius": 30, "color": [1, 1, 1, 0.12]}]},
    {"name": "Bar", "components": [
       {"type": "RectTransform", "sizeDelta": [800, 60], "anchoredPosition": [0, -330]},
       {"type": "Image", "sprite": "roundedBox", "cornerRadius": 30, "color": [0.95, 0.45, 0.1, 1],
        "fillMethod": "Horizontal", "fillAmount": 0.6}]},
    {"name": "Play", "components": [
       {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
        "anchoredPosition": [0, 220], "sizeDelta": [640, 200]},
       {"type": "Image", "sprite": "roundedBox", "cornerRadius": 50, "color": [0.16, 0.5, 0.95, 1]},
       {"type": "Button"}],
     "children": [
       {"name": "PlayLabel", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "PLAY", "fontSize": 96, "fontStyle": "Bold", "alignment": "MiddleCenter",
           "color": [1, 1, 1, 1], "outlineColor": [0, 0, 0, 0.35], "outlineWidth": 3}]}]}]}
])";

// Used both to clear the frame and as the expected colour where nothing is drawn, so the two
// cannot drift apart.
constexpr Color kBackground{0.11f, 0.13f, 0.18f, 1};
// The background under the dim white tracks behind the bar and the timers.
constexpr Color kTrack{0.11f + 0.89f * 0.12f, 0.13f + 0.87f * 0.12f, 0.18f + 0.82f * 0.12f, 1};

// Adds a real graphics context and renderer to the interface scene, and the helpers that read the
// finished picture. Widgets are sampled through their own layout rectangles, so the checks follow
// the layout instead of repeating screen positions.
class UiRender : public test::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        try {
            const GraphicsSettings defaults;
            context_ = test::OpenOffscreenContext(defaults, defaults.width, defaults.height);
            // The context has to exist first: the renderer is told whether it runs on OpenGL ES.
            renderer_ = std::make_unique<ui::UiRenderer>(context_->isEs());
        } catch (const std::exception& e) {
            // A fatal failure in SetUp keeps the test body from running, so it does not meet an
            // empty context or renderer. TearDown still runs, and resetting an empty pointer does
            // nothing.
            FAIL() << "cannot render offscreen here: " << e.what();
        }
        PixelSize size = context_->drawableSize();
        // Layout works from Screen(), so it must match the size of the surface drawn to; otherwise
        // the widget rectangles would point at the wrong pixels of the image.
        Screen() = ScreenInfo{size.width, size.height, 1.f};
    }
    void TearDown() override {
        // The renderer goes before the context, while there is still a context to release its
        // graphics objects in.
        renderer_.reset();
        context_.reset();
        UiScene::TearDown();
    }

    // Clears, draws the interface, and reads the pixels back. It does no layout of its own, so the
    // scene must have been stepped before.
    sf::Image Draw() {
        glClearColor(kBackground.r, kBackground.g, kBackground.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer_->Render();
        // Checked before the pixels are read, so a failed draw is reported as a graphics error and
        // not just as a wrong colour.
        gl::CheckError("ui test");
        sf::Image image = context_->ReadPixels();
        if (const char* file = std::getenv("UI_PICTURE")) image.WritePng(file);
        return image;
    }
    // The pixel at a fraction of a widget's rect.
    Rgba8 At(const sf::Image& image, const char* widget, Vec2 fraction) {
        // Fractions run from the bottom left corner, (0, 0), towards the top right. Keep them
        // below 1: a fraction of exactly 1 lands on the first pixel past the rectangle.
        const ui::UiRect& r = Get<ui::RectTransform>(widget)->screenRect();
        return image.ScreenPixel(int(r.x + r.width * fraction.x), int(r.y + r.height * fraction.y));
    }
    // Compares red, green and blue in steps of 1/255 and leaves alpha out. For the background's
    // red, 0.11 * 255 rounds to 28, so 16 to 40 passes.
    static bool Near(Rgba8 got, Color want, int tolerance = 12) {
        auto close = [&](uint8_t v, float w) { return std::abs(int(v) - int(std::lround(w * 255))) <= tolerance; };
        return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
    }

    // Declared before the renderer, so it is also destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<ui::UiRenderer> renderer_;
};

TEST_F(UiRender, DrawsShapesFillsAndTextWhereTheLayoutPutThem) {
    Load(nlohmann::json::parse(kScreen));
    // The step lays out the loaded scene; Draw and the rectangles used by At depend on it.
    engine.Step();
    sf::Image image = Draw();

    EXPECT_TRUE(Near(At(image, "Heart1", {0.5f, 0.5f}), {0.9f, 0.1f, 0.15f})) << "a red heart";
    EXPECT_TRUE(Near(At(image, "Heart1", {0.03f, 0.03f}), kBackground)) << "below its point the heart is empty";
    // A tenth of the way in, to stay clear of the label centred on the button.
    EXPECT_TRUE(Near(At(image, "Play", {0.1f, 0.5f}), {0.16f, 0.5f, 0.95f})) << "the button's box";
    // On a box of 640x200 units this is about 3 units from the left and 1 from the top. The corner
    // circle's centre is 50 units in from both edges, about 68 away and so outside its radius of
    // 50.
    EXPECT_TRUE(Near(At(image, "Play", {0.005f, 0.995f}), kBackground)) << "its corners are round";
    EXPECT_TRUE(Near(At(image, "Bar", {0.3f, 0.5f}), {0.95f, 0.45f, 0.1f})) << "inside the bar's fill";
    // The track comes out near (55, 60, 71) and the bare background near (28, 33, 46). They differ
    // by at least 25 in each channel, so with a tolerance of 12 neither passes for the other.
    EXPECT_TRUE(Near(At(image, "Bar", {0.8f, 0.5f}), kTrack)) << "past the bar's fill: its track";
    // Timer: 70% of a turn clockwise from the top leaves the upper left eighth empty.
    EXPECT_TRUE(Near(At(image, "Timer", {0.75f, 0.75f}), {0.2f, 0.85f, 0.4f})) << "upper right: filled";
    // 70% of a turn is 252 degrees clockwise from the top; this point lies at 225, just inside the
    // fill.
    EXPECT_TRUE(Near(At(image, "Timer", {0.25f, 0.25f}), {0.2f, 0.85f, 0.4f})) << "lower left: filled";
    // This point is at about 342 degrees, past the 252 that are filled, yet still within the
    // circle, so the track shows there.
    EXPECT_TRUE(Near(At(image, "Timer", {0.4f, 0.8f}), kTrack)) << "just left of the top: not yet";
    // The ring: 40% of a turn counter-clockwise from the top.
    EXPECT_TRUE(Near(At(image, "Ring", {0.04f, 0.5f}), {0.3f, 0.75f, 1})) << "left side of the ring: filled";
    // Counter-clockwise the fill covers 144 degrees from the top: the left side, at 90, is in it
    // and the right side, at 270, is not. The samples sit close to the outer edge because the
    // ring's middle is open and holds the label.
    EXPECT_TRUE(Near(At(image, "Ring", {0.96f, 0.5f}), kTrack)) << "right side of the ring: its track";

    // The title's glyphs: some white pixels in its rect, but far from all of them.
    const ui::UiRect& title = Get<ui::RectTransform>("Title")->screenRect();
    int white = 0, total = 0;
    // Visits each pixel of the title's rectangle once; total is counted in the inner loop's
    // header.
    for (int y = int(title.y); y < int(title.y + title.height); ++y)
        for (int x = int(title.x); x < int(title.x + title.width); ++x, ++total)
            white += Near(image.ScreenPixel(x, y), {1, 1, 1}, 30) ? 1 : 0;
    // More than 2% of the pixels must be white. An empty rectangle fails as well, since 0 is not
    // greater than 0.
    EXPECT_GT(white, total / 50) << "the title is drawn";
    EXPECT_LT(white, total / 3) << "as glyphs, not a box";
}

}  // namespace
}  // namespace sf

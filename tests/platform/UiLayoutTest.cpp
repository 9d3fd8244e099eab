// Layout: canvas scale and safe area, anchors and pivots, rows, fill amounts.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixtures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

using ui::UiRect;

// Compares field by field, so a failure names the edge or size that is off along with the case.
void ExpectRect(const UiRect& got, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

class UiLayout : public test::UiScene {
protected:
    // A canvas holding one widget named "W" with the given RectTransform fields,
    // itself holding "Child" when `child` is given.
    ui::RectTransform* Widget(const nlohmann::json& fields, const nlohmann::json& child = nullptr) {
        // Works on a copy of the fields and adds the type, so callers write only the properties
        // under test.
        nlohmann::json rt = fields;
        rt["type"] = "RectTransform";
        nlohmann::json w = {{"name", "W"}, {"components", {rt}}};
        if (!child.is_null()) w["children"] = {child};
        Load({{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {w}}}});
        // Screen rectangles are worked out by the layout pass, so it has to run before a caller
        // reads one.
        ui.Layout();
        return Get<ui::RectTransform>("W");
    }
};

TEST_F(UiLayout, AnchorsAndPivotPlaceWidgetsFromTheReferenceResolution) {
    struct Case {
        const char* name;
        const char* fields;
        UiRect want;  // at 540x960: half the reference
    };
    // The canvas scale is 0.5, so wanted pixels are half the reference units. For the top bar:
    // width 1080 - 40 = 1040 units, or 520 pixels, centred with 10 on each side; it hangs 120
    // units down from 1920, so its bottom is at 1800 units, or 900 pixels.
    const Case cases[] = {
        {"centred box", R"({"sizeDelta": [200, 100]})", {220, 455, 100, 50}},
        {"moved from the centre", R"({"sizeDelta": [200, 100], "anchoredPosition": [100, -200]})", {270, 355, 100, 50}},
        {"stretched over the screen",
         R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})",
         {0, 0, 540, 960}},
        {"top left corner",
         R"({"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -40], "sizeDelta": [300, 100]})",
         {10, 890, 150, 50}},
        {"bottom right corner",
         R"({"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [100, 100]})",
         {485, 5, 50, 50}},
        {"top bar with margins",
         R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [-40, 120]})",
         {10, 900, 520, 60}},
    };
    for (const Case& c : cases) {
        for (auto& o : engine.scene().objects()) Destroy(o.get());
        // The step lets the destroyed objects go before the next case builds its own. Get returns
        // the first object with a matching name, so a leftover "W" could be measured instead of
        // the new one.
        engine.Step();
        ui::RectTransform* w = Widget(nlohmann::json::parse(c.fields));
        ExpectRect(w->screenRect(), c.want, c.name);
    }
}

TEST_F(UiLayout, ChildrenFollowTheirParentAndItsScale) {
    ui::RectTransform* w = Widget(nlohmann::json::parse(R"({"sizeDelta": [400, 200]})"),
                                  nlohmann::json::parse(R"({"name": "Child", "components": [{"type": "RectTransform",
                                     "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 50]}]})"));
    auto* child = Get<ui::RectTransform>("Child");
    ExpectRect(w->screenRect(), {170, 430, 200, 100}, "parent");
    ExpectRect(child->screenRect(), {320, 505, 50, 25}, "child in the parent's top right corner");

    // The pivot sits at (270, 480) on screen, so doubling 200x100 pixels spreads them to x
    // 70..470, y 380..580. The child keeps to the top right corner: 470 - 100 = 370 and 580 - 50 =
    // 530.
    Object("W")->transform().SetLocalScale({2, 2, 1});
    ui.Layout();
    ExpectRect(w->screenRect(), {70, 380, 400, 200}, "scaled about its pivot");
    ExpectRect(child->screenRect(), {370, 530, 100, 50}, "the child grows with it");
    // These are units, and match the pixel size above only because the canvas scale of 0.5 and the
    // local scale of 2 cancel out.
    EXPECT_EQ(w->rectSize(), Vec2(400, 200)) << "the size in canvas units leaves the scale out";
}

TEST_F(UiLayout, CanvasScaleBlendsWidthAndHeightInsideTheSafeArea) {
    struct Case {
        Vec2 area;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio, 1 the height ratio, and values between blend them
    // geometrically, not linearly. For 1080x960 the ratios are 1 and 0.5, so a match of 0.5 gives
    // sqrt(1 * 0.5) = 0.707, where a plain average would give 0.75.
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 1920}, 0.f, 1.f},
        {{1080, 960}, 0.f, 1.f},
        {{1080, 960}, 1.f, 0.5f},
        {{1080, 960}, 0.5f, std::sqrt(0.5f)},
        {{2160, 1920}, 0.5f, std::sqrt(2.f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ui::Canvas::ScaleFor({1080, 1920}, c.match, c.area), c.scale, 1e-5)
            << c.area.x << "x" << c.area.y << " match " << c.match;

    // Set before Widget runs its layout. 60 pixels go from the top and 20 from the bottom: 960 -
    // 80 = 880 high, starting at y 20.
    ui.SetSafeAreaInsets({0, 0, 60, 20});
    ui::RectTransform* w =
        Widget(nlohmann::json::parse(R"({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})"));
    ExpectRect(Get<ui::Canvas>("Canvas")->screenRect(), {0, 20, 540, 880}, "canvas inside the safe area");
    ExpectRect(w->screenRect(), {0, 20, 540, 880}, "a stretched widget fills the safe area");
}

TEST_F(UiLayout, HorizontalGroupPlacesChildrenOnForceRebuild) {
    Load(nlohmann::json::parse(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Row", "components": [
           {"type": "RectTransform", "sizeDelta": [600, 200]},
           {"type": "HorizontalLayoutGroup", "spacing": 10, "padding": {"left": 20, "right": 20, "top": 30},
            "childAlignment": "MiddleCenter", "childForceExpandWidth": false}]}]}
    ])"));
    GameObject* row = Object("Row");
    std::vector<ui::RectTransform*> hearts;
    for (int i = 0; i < 4; ++i) {
        GameObject* h = engine.scene().CreateObject("Heart" + std::to_string(i), &row->transform());
        auto* rt = h->AddComponent<ui::RectTransform>();
        // The group keeps this size and only moves the child, also when cells are expanded below.
        rt->sizeDelta = {100, 80};
        hearts.push_back(rt);
    }
    // An inactive child must take neither a cell nor a gap; counted in, the packed row would need
    // 470 units instead of 360 and the others would shift left.
    hearts[3]->gameObject().SetActive(false);
    auto* group = row->GetComponent<ui::HorizontalLayoutGroup>();
    // Places the children at once: their rectangles are read below with no ui.Layout() in between.
    group->ForceRebuild();
    // Row: x 120..420, y 430..530 on screen; 3 active hearts of 50x40 pixels.
    // Packed: 20 + 3 * 100 + 2 * 10 + 20 = 360 units, 240 to spare, half on each side.
    // Vertically: 30 units of top padding, 170 - 80 = 90 to spare, half above.
    for (int i = 0; i < 3; ++i)
        ExpectRect(hearts[size_t(i)]->screenRect(), {120 + 0.5f * (140 + 110 * float(i)), 530 - 0.5f * 75 - 40, 50, 40},
                   "packed heart " + std::to_string(i));

    // The spare 240 units are shared by 3 hearts, so cells grow to 180. The first heart starts at
    // 20 + 40 = 60 and the next 180 + 10 = 190 further on; the last cell ends at 580, right at the
    // padding.
    group->childForceExpandWidth = true;
    group->ForceRebuild();
    // Each heart gets 80 more units of cell and sits in its middle.
    for (int i = 0; i < 3; ++i)
        ExpectRect(hearts[size_t(i)]->screenRect(), {120 + 0.5f * (60 + 190 * float(i)), 530 - 0.5f * 75 - 40, 50, 40},
                   "expanded heart " + std::to_string(i));
}

TEST_F(UiLayout, AnimatedAlphaFadesGraphicsAndWholeBranches) {
    Load(nlohmann::json::parse(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "Panel", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image"}], "children": [
          {"name": "Label", "components": [{"type": "Text", "color": [1, 1, 1, 0.8]}]}]}]}
    ])"));
    // Lays out again on each call so that the inherited alpha is fresh, then returns the alpha the
    // graphic would be drawn with. -1 means it isn't in the element list, so the check for 0 below
    // also proves that a fully faded label stays listed.
    auto alphaOf = [&](const char* name) {
        ui.Layout();
        for (const ui::UiElement& e : ui.elements())
            if (e.object->name == name) return e.graphic->DrawColor(e.alpha).a;
        return -1.f;
    };
    EXPECT_FLOAT_EQ(alphaOf("Label"), 0.8f * 0.25f) << "groups multiply down the branch";
    // What an animation clip does: finds the interfaces by a cast and drives them.
    dynamic_cast<IAnimatedAlpha*>(Get<ui::CanvasGroup>("Panel"))->SetAnimatedAlpha(0);
    EXPECT_FLOAT_EQ(alphaOf("Label"), 0.f);
    dynamic_cast<IAnimatedAlpha*>(Get<ui::CanvasGroup>("Panel"))->SetAnimatedAlpha(1);
    // Replaces the text's own 0.8 instead of multiplying it. With the panel back at 1, only the
    // canvas group's 0.5 is left: 0.4 * 0.5 = 0.2.
    dynamic_cast<IAnimatedAlpha*>(Get<ui::Text>("Label"))->SetAnimatedAlpha(0.4f);
    EXPECT_FLOAT_EQ(alphaOf("Label"), 0.4f * 0.5f);
    dynamic_cast<IAnimatedColor*>(Get<ui::Image>("Panel"))->SetAnimatedColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(Get<ui::Image>("Panel")->color, Color(1, 0, 0, 1));
}

TEST_F(UiLayout, FillAmountIsClampedWhereverItComesFrom) {
    struct Case {
        float set;
        float read;
    };
    // NaN needs a case of its own: comparisons with it are false, so a plain clamp would let it
    // through.
    const Case cases[] = {{-0.5f, 0.f}, {0.f, 0.f}, {0.3f, 0.3f}, {1.f, 1.f}, {1.7f, 1.f}, {std::nanf(""), 0.f}};
    ui::Image image;
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.read) << "set " << c.set;
    }
    // The loader is the other way in, and an amount of 2.5 from content has to be clamped like one
    // set from code.
    Load(nlohmann::json::parse(
        R"([{"name": "Bar", "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 2.5}]}])"));
    EXPECT_FLOAT_EQ(Get<ui::Image>("Bar")->fillAmount(), 1.f);
}

}  // namespace
}  // namespace sf

// The "Head shot!" pop-up over the real hub: it shows on the game panel, rises, fades
// and is gone after its life of real time, slow motion or not.
#include "ui/PopUpText.h"

#include "HubFixture.h"

namespace sf {
namespace {

using PopUp = test::HubTest;

TEST_F(PopUp, RisesFadesAndRemovesItselfInRealTime) {
    Open();
    ui->_gamePanel->SetActive(true);
    Time().timeScale = 0.1f;  // the slow motion does not hold it on screen
    PopUpText* popUp = PopUpText::ShowOverGame("Head shot!");
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(&popUp->transform().parent()->gameObject(), ui->_gamePanel.get());
    Ref<GameObject> object = &popUp->gameObject();
    auto& rect = object->RequireComponent<ui::RectTransform>();
    auto& label = object->RequireComponent<ui::Text>();
    EXPECT_EQ(label.text, "Head shot!");
    const Vec2 start = rect.anchoredPosition;

    StepSeconds(0.7f);
    ASSERT_TRUE(object) << "still showing part-way";
    EXPECT_GT(rect.anchoredPosition.y, start.y + 100) << "it rises";
    EXPECT_LT(label.outlineColor.a, 0.5f) << "it fades, the outline first";
    EXPECT_GT(label.color.a, 0.f);

    StepSeconds(0.25f);
    EXPECT_FALSE(object) << "gone after its 0.9 s";
}

// What a letter looks like over the sky: the eight outline copies drawn first, then
// the letter's own colour, each blended by its alpha.
Color SeenOver(Color background, const ui::Text& label) {
    Color seen = background;
    for (int copy = 0; copy < 8; ++copy)
        seen = math::Lerp(seen, Color{label.outlineColor.r, label.outlineColor.g, label.outlineColor.b, 1},
                          label.outlineColor.a);
    return math::Lerp(seen, Color{label.color.r, label.color.g, label.color.b, 1}, label.color.a);
}

// Fading out in its own colour: at every frame of the fade the letter is a mix of the
// gold and the sky behind it, never darker (olive, then black, was the fault), and at
// the end of the fade only the sky is left.
TEST_F(PopUp, FadesOutInItsOwnColour) {
    Open();
    ui->_gamePanel->SetActive(true);
    PopUpText* popUp = PopUpText::ShowOverGame("Head shot!");
    ASSERT_NE(popUp, nullptr);
    Ref<GameObject> object = &popUp->gameObject();
    auto& label = object->RequireComponent<ui::Text>();
    const Color gold = label.color;
    const Color sky{0.45f, 0.7f, 0.95f, 1};
    float last = 0;
    while (object) {
        const Color seen = SeenOver(sky, label);
        // The part of the way from the sky to the gold, channel by channel: one
        // number for all three when the mix is of those two colours only.
        const float k = (seen.r - sky.r) / (gold.r - sky.r);
        EXPECT_NEAR((seen.g - sky.g) / (gold.g - sky.g), k, 0.02f) << "green strays at alpha " << label.color.a;
        EXPECT_NEAR((seen.b - sky.b) / (gold.b - sky.b), k, 0.02f) << "blue strays at alpha " << label.color.a;
        last = label.color.a;
        engine.Step();
    }
    EXPECT_LT(last, 0.15f) << "gone at the end of its fade, not cut off while showing";
}

TEST_F(PopUp, NothingWithoutAnInterface) {
    Engine bare;
    EXPECT_EQ(PopUpText::ShowOverGame("Head shot!"), nullptr);
}

}  // namespace
}  // namespace sf

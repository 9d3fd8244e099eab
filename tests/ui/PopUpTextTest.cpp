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
    EXPECT_LT(label.color.a, 0.6f) << "it fades";
    EXPECT_GT(label.color.a, 0.f);

    StepSeconds(0.25f);
    EXPECT_FALSE(object) << "gone after its 0.9 s";
}

TEST_F(PopUp, NothingWithoutAnInterface) {
    Engine bare;
    EXPECT_EQ(PopUpText::ShowOverGame("Head shot!"), nullptr);
}

}  // namespace
}  // namespace sf

// The health panel: full and empty hearts for the health left.
#include "ui/HpPanel.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace sf {
namespace {

class HpPanelTest : public ::testing::Test {
protected:
    // Three points; the empty row has one picture more, which the panel never touches.
    void SetUp() override {
        GameObject* root = engine.scene().CreateObject("HpPanel");
        panel = root->AddComponent<HpPanel>();
        for (int i = 0; i < 3; ++i)
            panel->_healthOnSprites.emplace_back(engine.scene().CreateObject("On", &root->transform()));
        for (int i = 0; i < 4; ++i)
            panel->_healthOffSprites.emplace_back(engine.scene().CreateObject("Off", &root->transform()));
        panel->_healthOffSprites[3]->SetActive(false);
    }

    // "F" for a full heart, "E" for an empty one, "?" when both or neither show.
    std::string Hearts() const {
        std::string out;
        for (size_t i = 0; i < 3; ++i) {
            bool on = panel->_healthOnSprites[i]->activeSelf(), off = panel->_healthOffSprites[i]->activeSelf();
            out += on == off ? '?' : (on ? 'F' : 'E');
        }
        return out;
    }

    Engine engine;
    HpPanel* panel = nullptr;
};

TEST_F(HpPanelTest, ShowsOneFullHeartPerHealthPoint) {
    const std::pair<int, const char*> cases[] = {{3, "FFF"},  {0, "EEE"}, {2, "FFE"}, {1, "FEE"},
                                                 {-1, "EEE"}, {5, "FFF"}, {2, "FFE"}};
    for (auto [health, hearts] : cases) {
        panel->HealthSpritesSetup(health);
        EXPECT_EQ(Hearts(), hearts) << health;
        EXPECT_FALSE(panel->_healthOffSprites[3]->activeSelf()) << "an extra empty picture was touched";
    }
}

TEST_F(HpPanelTest, ShowAndHideSwitchThePanelItself) {
    panel->Hide();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    panel->Show();
    EXPECT_TRUE(panel->gameObject().activeSelf());
}

}  // namespace
}  // namespace sf

// Titles and banners against the hub at phone and tablet sizes: the "Paused" column
// and the "NEW WEAPON UNLOCKED" banner never cover the hub's hearts, money, boss bar,
// level bar or pause button, and the column stays on the screen.
#include <cmath>

#include "HubFixture.h"
#include "platform/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace sf {
namespace {

struct Size {
    const char* name;
    int width, height;  // points
};

class HubLayout : public test::HubTest, public ::testing::WithParamInterface<Size> {
protected:
    void TearDown() override {
        Screen() = ScreenInfo{};
        test::HubTest::TearDown();
    }
    ui::UiRect Rect(GameObject& o) const { return o.RequireComponent<ui::RectTransform>().screenRect(); }
    static bool Overlap(const ui::UiRect& a, const ui::UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // The hub's pieces that stand over the level while it runs.
    std::vector<std::string> HubPieces() const {
        return {"GamePanel/PauseButton", "GamePanel/Money",        "GamePanel/HpPanel",
                "GamePanel/BossBar",     "GamePanel/BossBar/Boss", "GamePanel/LevelProgress"};
    }
    void ExpectClearOfTheHub(GameObject& piece, const std::string& what) {
        for (const std::string& path : HubPieces())
            EXPECT_FALSE(Overlap(Rect(piece), Rect(HubObject(path)))) << what << " covers " << path;
        if (bossHealth_) {
            EXPECT_FALSE(Overlap(Rect(piece), Rect(*bossHealth_))) << what << " covers the boss's health bar";
        }
    }
    GameObject* bossHealth_ = nullptr;
};

TEST_P(HubLayout, PausedAndTheUnlockBannerKeepClearOfTheHub) {
    const Size size = GetParam();
    Screen() = ScreenInfo{size.width, size.height, 1.f};
    Open();
    ui->_gamePanel->SetActive(true);
    ui->_pauseScreen->gameObject().SetActive(true);
    auto playerTemplate = AssetDatabase::LoadOrThrow<Template>("templates/player.json");
    Transform* bannerSource = playerTemplate->root->transform().Find("PortalEffect/UnlockBanner");
    ASSERT_NE(bannerSource, nullptr);
    Scene inert;
    GameObject* banner = CloneTree(bannerSource->gameObject(), inert, nullptr);
    // A boss level adds the boss's health bar under the hub.
    auto bossTemplate = AssetDatabase::LoadOrThrow<Template>("templates/persons/boss.json");
    Transform* healthSource = bossTemplate->root->transform().Find("HealthBar");
    ASSERT_NE(healthSource, nullptr);
    GameObject* health = CloneTree(healthSource->gameObject(), inert, nullptr);
    for (GameObject* root : engine.scene().Adopt(inert)) engine.scene().Awaken(root);
    engine.Step(3);  // the column fits itself, then the layout follows
    bossHealth_ = &health->transform().Find("Frame")->gameObject();

    GameObject& column = HubObject("PauseScreen/Column");
    const ui::UiRect screen = Rect(*hub);
    for (Transform* child : column.transform().children()) {
        const ui::UiRect r = Rect(child->gameObject());
        ExpectClearOfTheHub(child->gameObject(), child->gameObject().name);
        EXPECT_GE(r.y, screen.y - 0.5f) << child->gameObject().name << " below the screen";
        EXPECT_LE(r.y + r.height, screen.y + screen.height + 0.5f) << child->gameObject().name;
    }
    const float units = hub->RequireComponent<ui::RectTransform>().unitScale().y;
    EXPECT_GE(Rect(HubObject("PauseScreen/Column/Title")).height, 0.6f * 180 * units) << "shrunk, not squashed away";
    ExpectClearOfTheHub(banner->transform().Find("Frame")->gameObject(), "the unlock banner");
}

INSTANTIATE_TEST_SUITE_P(Screens, HubLayout,
                         ::testing::Values(Size{"phone320", 320, 568}, Size{"browser320", 320, 460},
                                           Size{"phone390", 390, 844}, Size{"browser390", 390, 664},
                                           Size{"phone430", 430, 932}, Size{"tablet768", 768, 1024},
                                           Size{"tablet1024", 1024, 1366}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The BOSS badge: dark words on an opaque badge, so the contrast does not depend on
// the sky behind the hub.
double Luminance(Color c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

using BossLabel = test::HubTest;

TEST_F(BossLabel, TheBossWordsReadAgainstTheirBadge) {
    Open();
    const Color words = HubObject("GamePanel/BossBar/Boss/Label").RequireComponent<ui::Text>().color;
    const Color badge = HubObject("GamePanel/BossBar/Boss").RequireComponent<ui::Image>().color;
    EXPECT_EQ(badge.a, 1.f) << "an opaque badge: nothing of the sky shows through";
    const double a = Luminance(words), b = Luminance(badge);
    const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    EXPECT_GE(contrast, 4.5);
}

}  // namespace
}  // namespace sf

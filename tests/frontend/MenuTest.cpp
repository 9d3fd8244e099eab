// The weapon menu: which models stand unlocked, a tap on a model stores its number and
// opens the game scene 1.5 s later, and the taps it ignores.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/Menu.h"
#include "frontend/SceneFlow.h"
#include "platform/PrefsStore.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

class WeaponMenu : public test::SceneFlow {
protected:
    // Looked up afresh on each call, so no reference is kept from a scene that has since been
    // replaced.
    Menu& TheMenu() const { return Object("Menu").RequireComponent<Menu>(); }
    Vec3 ModelAt(const char* name) const { return Object(name).transform().position(); }
};

struct UnlockCase {
    const char* name;
    std::optional<int> stored;  // "Player_Weapon_unlocked"; none: absent
    int shown;                  // highest menu number shown as a model
};

class WeaponMenuUnlocks : public WeaponMenu, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(WeaponMenuUnlocks, ShowsTheUnlockedModelsAndPlaceholdersForTheRest) {
    const UnlockCase c = GetParam();
    if (c.stored) prefs().SetInt("Player_Weapon_unlocked", *c.stored);
    Open("WeaponSelector");
    const Menu& menu = TheMenu();
    EXPECT_EQ(menu.Unlocked(), c.shown);
    ASSERT_EQ(menu.weapons.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(menu.weapons[size_t(k)]->activeSelf(), k <= c.shown) << "model " << k;
        EXPECT_EQ(menu.weapon_ghosts[size_t(k)]->activeSelf(), k > c.shown) << "placeholder " << k;
    }
    EXPECT_TRUE(Log::Contains("Unlocked " + std::to_string(c.shown)));
    EXPECT_EQ(prefs().HasKey("Player_Weapon_unlocked"), c.stored.has_value()) << "reading writes nothing";
}

// Stored counts are limited to the menu's range: 7 reads as 3 and -1 as 0. An absent key also
// reads as 0, which still leaves the first weapon to choose.
INSTANTIATE_TEST_SUITE_P(Stored, WeaponMenuUnlocks,
                         ::testing::Values(UnlockCase{"absent", std::nullopt, 0}, UnlockCase{"three", 3, 3},
                                           UnlockCase{"seven", 7, 3}, UnlockCase{"minusOne", -1, 0}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(WeaponMenu, ATapOnTheSniperStoresThreeAndOpensTheGameSceneAfterOneAndAHalfSeconds) {
    prefs().SetInt("Player_Weapon_unlocked", 3);
    Open("WeaponSelector");
    // Both positions are taken before the tap, because the model and the camera start moving once
    // a choice is made.
    const Vec3 start = ModelAt("Sniper");
    const Vec3 eye = Camera::main()->transform().position();
    TapWorld(start);
    ASSERT_TRUE(TheMenu().InAction());
    EXPECT_EQ(prefs().GetInt("Player_Weapon", -1), 3);
    // Later taps, on another model too, change nothing.
    TapWorld(ModelAt("Gun"));
    EXPECT_EQ(prefs().GetInt("Player_Weapon", -1), 3);
    // Each tap runs two frames. The choice falls in the first, so one frame of that tap, two of
    // the next and these 84 make 87. At 60 frames a second the 1.5 s end at frame 90, within the 6
    // frames allowed below.
    engine().Step(84);  // 87 frames, 1.45 s, after the frame of the choice
    EXPECT_EQ(Active(), "WeaponSelector") << "not before 1.5 s";
    EXPECT_LT(math::Distance(ModelAt("Sniper"), Camera::main()->transform().position()),
              math::Distance(start, Camera::main()->transform().position()))
        << "the model glides to the camera";
    // The camera has to have moved more than half a unit towards lower z by now, so a camera
    // standing still fails.
    EXPECT_LT(Camera::main()->transform().position().z, eye.z - 0.5f) << "the camera plays its way out";
    EXPECT_TRUE(StepUntil([&] { return Active() == "SampleScene"; }, 6)) << "by 1.5 s";
}

TEST_F(WeaponMenu, TapsOnEmptySpaceChooseNothing) {
    Open("WeaponSelector");
    TapWorld({0, 20, 0});
    EXPECT_FALSE(TheMenu().InAction());
    EXPECT_FALSE(prefs().HasKey("Player_Weapon"));
}

// Every model is named; the locked ones say how far away they are.
TEST_F(WeaponMenu, NamesEveryWeaponAndSaysHowToUnlockTheLockedOnes) {
    prefs().SetInt("Player_Weapon_unlocked", 1);
    Open("WeaponSelector");
    const Menu& menu = TheMenu();
    const char* names[] = {"Pistol", "Shotgun", "Assault rifle", "Sniper rifle"};
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(menu.names[k]->text, names[k]);
    EXPECT_FALSE(menu.locks[0]->activeSelf());
    EXPECT_FALSE(menu.locks[1]->activeSelf());
    EXPECT_TRUE(menu.locks[2]->activeSelf());
    EXPECT_EQ(menu.lockWords[2]->text, "Beat the next boss");
    EXPECT_EQ(menu.lockWords[3]->text, "Beat 2 more bosses");
}

// A tap on a locked weapon answers (the model shakes, the sound plays, the words light
// up) and stores nothing; the menu keeps waiting, and the answer ends where it began.
TEST_F(WeaponMenu, ATapOnALockedWeaponAnswersAndStoresNothing) {
    Open("WeaponSelector");
    Menu& menu = TheMenu();
    const Vec3 home = ModelAt("SniperLocked");
    const Color words = menu.lockWords[3]->color;
    TapWorld(home);
    engine().Step(3);
    EXPECT_FALSE(menu.InAction());
    EXPECT_FALSE(prefs().HasKey("Player_Weapon"));
    EXPECT_FALSE(prefs().HasKey("Player_Weapon_unlocked"));
    EXPECT_GT(math::Distance(ModelAt("SniperLocked"), home), 0.005f) << "it shakes";
    EXPECT_TRUE(menu.deniedSound->isPlaying());
    EXPECT_NE(menu.lockWords[3]->color.g, words.g) << "the words light up";
    engine().Step(static_cast<int>(Menu::kDeniedSeconds * 60) + 2);
    EXPECT_LT(math::Distance(ModelAt("SniperLocked"), home), 1e-4f);
    EXPECT_EQ(menu.lockWords[3]->color.g, words.g);
    EXPECT_EQ(Active(), "WeaponSelector");
    TapWorld(ModelAt("Gun"));  // the unlocked one is still there to choose
    EXPECT_TRUE(menu.InAction());
    EXPECT_EQ(prefs().GetInt("Player_Weapon", -1), 0);
    EXPECT_EQ(menu.hint->text, "Pistol: one sure shot a tap");
}

// A widget over the models takes the tap for itself.
TEST_F(WeaponMenu, ATapOverAnInterfaceElementChoosesNothing) {
    // With everything unlocked, the model under the tap could be chosen, which leaves the widget
    // as the reason nothing happens.
    prefs().SetInt("Player_Weapon_unlocked", 3);
    Open("WeaponSelector");
    Object("Canvas/Title").RequireComponent<ui::Text>().raycastTarget = true;
    auto& title = Object("Canvas/Title").RequireComponent<ui::RectTransform>();
    // Anchors at opposite corners with no extra size or offset stretch the title over its whole
    // parent, so it covers the point where the gun is seen.
    title.anchorMin = {0, 0};
    title.anchorMax = {1, 1};
    title.sizeDelta = {0, 0};
    title.anchoredPosition = {0, 0};
    // Runs a frame with the new layout in place before the tap is aimed.
    engine().Step();
    TapWorld(ModelAt("Gun"));
    EXPECT_FALSE(TheMenu().InAction());
    EXPECT_FALSE(prefs().HasKey("Player_Weapon"));
}

}  // namespace
}  // namespace sf

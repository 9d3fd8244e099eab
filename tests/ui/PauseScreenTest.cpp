// The pause screen in the shipped game scene: it freezes the game and gives back the
// time scale it found, whatever else asks for a scale meanwhile; it takes every tap
// while open; it opens when the game loses focus; and its switches mute the music
// and turn vibration on, for one opening of the game scene.
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "frontend/SceneFlow.h"
#include "persons/Enemy.h"
#include "platform/PrefsStore.h"
#include "platform/audio/AudioSource.h"
#include "player/Player.h"
#include "ui/PauseScreen.h"
#include "ui/SwitchButton.h"
#include "weapons/Bullet.h"
#include "weapons/Destructable.h"

namespace sf {
namespace {

// Sets the time scale in its per-frame step when armed, as the end of a slow motion
// does: it stands for game code running in the frame of the pause press.
class ScaleSetter : public Component {
    SF_COMPONENT(ScaleSetter)
public:
    float scale = -1;  // below 0: unarmed
    void Update() override {
        if (scale < 0) return;
        Time().timeScale = scale;
        scale = -1;
    }
};

class Pause : public test::SceneFlow {
protected:
    void SetUp() override {
        SceneFlow::SetUp();
        prefs().SetInt("TotalGameMoney", 77);
        Open("GameScene");
    }
    PauseScreen& Screen() const { return Object("Hub/PauseScreen").RequireComponent<PauseScreen>(); }
    GameManager& Manager() const { return *TheScene().FindObjectOfType<GameManager>(); }
    Scene& TheScene() const { return game->engine->scene(); }
    SwitchButton& Switch(const char* row) const {
        return Object(std::string("Hub/PauseScreen/Column/") + row + "/Switch").RequireComponent<SwitchButton>();
    }
    AudioSource& Music() const { return FindWithTag("AudioTrack")->RequireComponent<AudioSource>(); }
    void PressPause() { TapWidget("Hub/GamePanel/PauseButton"); }
    void PressResume() { TapWidget("Hub/PauseScreen/Column/Resume"); }
};

class PauseAtScale : public Pause, public ::testing::WithParamInterface<float> {};

TEST_P(PauseAtScale, ResumeGivesBackTheScaleThePauseFound) {
    Time().timeScale = GetParam();
    PressPause();
    ASSERT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Time().timeScale, 0.f);
    EXPECT_EQ(Object("Hub/PauseScreen/Column/Money").RequireComponent<ui::Text>().text, "77");
    engine().Step(30);
    EXPECT_EQ(Time().timeScale, 0.f) << "the game stays frozen";
    PressResume();
    EXPECT_FALSE(Screen().IsOpen());
    EXPECT_FLOAT_EQ(Time().timeScale, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Scales, PauseAtScale, ::testing::Values(1.f, 0.15f), [](const auto& tested) {
    return tested.param == 1.f ? std::string("normal") : std::string("slowMotion");
});

// Pressed again, the button lies under the open screen; opened again in code, the
// screen keeps the scale it recorded first. Either way resume does not leave the game
// frozen.
TEST_F(Pause, ASecondPauseDoesNothing) {
    PressPause();
    PressPause();
    Screen().Open(5);
    EXPECT_EQ(Object("Hub/PauseScreen/Column/Money").RequireComponent<ui::Text>().text, "77");
    PressResume();
    EXPECT_FALSE(Screen().IsOpen());
    EXPECT_EQ(Time().timeScale, 1.f);
}

TEST_F(Pause, ATapWhilePausedReachesNothingBehindTheScreen) {
    Player* player = Manager().Player();
    ASSERT_NE(player, nullptr);
    // Once the run is under way a tap reaches the player...
    ASSERT_TRUE(StepUntil([&] { return player->speed > 0 && !player->InAnimation(); }, 600));
    GetInput().QueueTap({270, 700});
    engine().Step(2);
    ASSERT_NE(player->ShootDir(), Vec3(0, 0, 0)) << "a tap in play reaches the player";
    // ...and none does behind the pause screen.
    PressPause();
    const Vec3 before = player->ShootDir();
    const size_t bullets = TheScene().FindObjectsOfType<Bullet>().size();
    for (Vec2 at : {Vec2{270, 480}, Vec2{100, 200}, Vec2{440, 800}}) {
        GetInput().QueueTap(at);
        engine().Step(2);
    }
    EXPECT_EQ(player->ShootDir(), before) << "the player saw a tap";
    EXPECT_EQ(TheScene().FindObjectsOfType<Bullet>().size(), bullets);
    EXPECT_TRUE(Screen().IsOpen());
}

// What runs in the frame of the press may ask for another scale: the screen still
// holds the game at 0 and resumes at what was asked for.
TEST_F(Pause, AScaleSetInTheFrameOfThePressDoesNotRunTheGameBehindTheScreen) {
    GameObject* setterObject = TheScene().CreateObject("ScaleSetter");
    auto* setter = setterObject->AddComponent<ScaleSetter>();
    engine().Step();
    Time().timeScale = 0.15f;
    setter->scale = 1;  // the slow motion ends in the frame the press lands
    GetInput().QueueTap(
        Object("Hub/GamePanel/PauseButton").RequireComponent<ui::RectTransform>().screenRect().center());
    engine().Step(2);
    ASSERT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Time().timeScale, 0.f);
    Manager().WinLevel();  // a level end while paused asks for 1 as well
    engine().Step();
    EXPECT_EQ(Time().timeScale, 0.f);
    PressResume();
    EXPECT_EQ(Time().timeScale, 1.f);
}

TEST_F(Pause, LosingFocusPausesTheGame) {
    AppFocus::Raise(false);
    EXPECT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Time().timeScale, 0.f);
    AppFocus::Raise(true);
    engine().Step();
    EXPECT_TRUE(Screen().IsOpen()) << "the player resumes, not the focus";
    PressResume();
    EXPECT_EQ(Time().timeScale, 1.f);
}

TEST_F(Pause, SwitchesStartMusicOnVibrationOffAndRaiseOnlyOnChange) {
    PressPause();
    SwitchButton& music = Switch("Music");
    EXPECT_TRUE(music.State());
    EXPECT_TRUE(music._onImage->activeSelf());
    EXPECT_FALSE(music._offImage->activeSelf());
    EXPECT_FALSE(Switch("Vibration").State());
    std::vector<bool> raised;
    music.StateChanged.Subscribe(this, [&](bool state) { raised.push_back(state); });
    TapWidget("Hub/PauseScreen/Column/Music/Switch");
    EXPECT_EQ(raised, std::vector<bool>{false});
    EXPECT_FALSE(music._onImage->activeSelf());
    EXPECT_TRUE(music._offImage->activeSelf());
    music.SetState(false);
    EXPECT_EQ(raised, std::vector<bool>{false}) << "the same state raises nothing";
    TapWidget("Hub/PauseScreen/Column/Music/Switch");
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    music.StateChanged.Unsubscribe(this);
}

TEST_F(Pause, MusicSwitchMutesTheMusicUntilTheNextOpeningOfTheGameScene) {
    const float authored = Music().volume;
    ASSERT_GT(authored, 0.f);
    EXPECT_FLOAT_EQ(Music().gain(), authored);
    PressPause();
    TapWidget("Hub/PauseScreen/Column/Music/Switch");
    EXPECT_EQ(Music().gain(), 0.f);
    TapWidget("Hub/PauseScreen/Column/Home");
    engine().Step();
    ASSERT_EQ(Active(), "StartScreen");
    EXPECT_EQ(Time().timeScale, 1.f);
    EXPECT_EQ(Music().gain(), 0.f) << "the music object lives on, still muted";
    Open("GameScene");
    EXPECT_FLOAT_EQ(Music().gain(), authored) << "a new opening starts with music on";
    PressPause();
    EXPECT_TRUE(Switch("Music").State());
}

TEST_F(Pause, VibrationSwitchTurnsPulsesOnForHitsKillsAndBlastsUntilTheNextOpening) {
    Player* player = Manager().Player();
    const int before = Haptics::PulseCount();
    player->HitFromEnemy({0, 0, 1});
    EXPECT_EQ(Haptics::PulseCount(), before) << "vibration starts off";
    PressPause();
    TapWidget("Hub/PauseScreen/Column/Vibration/Switch");
    EXPECT_TRUE(Haptics::Enabled());
    PressResume();
    player->HitFromEnemy({0, 0, 1});
    EXPECT_EQ(Haptics::PulseCount(), before + 1) << "a hit";
    Enemy* enemy = TheScene().FindObjectOfType<Enemy>();
    ASSERT_NE(enemy, nullptr);
    enemy->Damaged(nullptr, {0, 0, 1}, false);
    EXPECT_EQ(Haptics::PulseCount(), before + 2) << "a kill";
    Destructable* barrel = nullptr;
    for (Destructable* prop : TheScene().FindObjectsOfType<Destructable>())
        if (prop->explosive) barrel = prop;
    ASSERT_NE(barrel, nullptr) << "level 1 has an explosive barrel";
    const int beforeBlast = Haptics::PulseCount();
    barrel->Destruct();
    EXPECT_GT(Haptics::PulseCount(), beforeBlast) << "an explosion";
    Open("GameScene");
    EXPECT_FALSE(Haptics::Enabled());
}

}  // namespace
}  // namespace sf

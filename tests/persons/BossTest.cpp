// The boss of the arena: its rocket rhythm, its health and bar, and the end of the
// fight, which explodes it and unlocks a weapon once however many blows land in its
// last frame.
#include "platform/SceneManager.h"
#include "player/PlayerScene.h"

#include "persons/Boss.h"
#include "persons/HitTarget.h"
#include "platform/ui/Image.h"

namespace sf {
namespace {

class BossFight : public test::PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        Open(Arena());
        engine.Step();
    }
    virtual const char* Arena() const { return "player/boss_arena.json"; }
    Boss& boss() const { return *FindObjectOfType<Boss>(); }
    HitTarget& Box(const char* name) const {
        return boss().transform().Find(std::string("Rig/") + name)->gameObject().RequireComponent<HitTarget>();
    }
    void Strike(const char* box, int times = 1) const {
        HitTarget& target = Box(box);
        for (int i = 0; i < times; ++i) target.BulletImpact(target.GetComponent<Rigidbody>(), math::Forward);
    }
    float Bar() const {
        return boss().transform().Find("HealthBar/Frame/Fill")->gameObject().RequireComponent<ui::Image>().fillAmount();
    }
    // Explosion effects of the boss in the scene (they belong to the level).
    static int Explosions() {
        int n = 0;
        for (GameObject* root : CurrentScene().Roots())
            root->ForEachInHierarchy([&](GameObject& o) { n += o.name == "BossExplosion" && !o.destroyRequested(); });
        return n;
    }
    bool FinaleStarted() const { return player().transform().Find("DropWeaponEffect")->gameObject().activeSelf(); }
};

// The first rocket leaves 15 s after the boss starts, then one every 8 s; after each
// shot the boss holds its aim for 6 s and turns to the player for the last 2.
TEST_F(BossFight, FiresAfterFifteenSecondsThenEveryEight) {
    const double started = Time().time;
    size_t inAir = 0;
    std::vector<double> launches;
    while (launches.size() < 3 && Time().time < started + 40) {
        engine.Step();
        // A spent rocket's object may be handed out again for the next one, so a
        // launch shows as one more rocket in the air.
        const size_t flying = FindGameObjectsWithTag("Rocket").size();
        if (flying > inAir) launches.push_back(Time().time - started);
        inAir = flying;
    }
    ASSERT_EQ(launches.size(), 3u);
    const double frame = 1.0 / 60;
    EXPECT_NEAR(launches[0], 15, 1.5 * frame);
    EXPECT_NEAR(launches[1] - launches[0], 8, 1.5 * frame);
    EXPECT_NEAR(launches[2] - launches[1], 8, 1.5 * frame);
    RunGameTime(1);
    EXPECT_FALSE(boss().IsAiming()) << "holds still after a shot";
    RunGameTime(5.5);
    EXPECT_TRUE(boss().IsAiming()) << "turns to the player 2 s before the next shot";
}

// A later boss level sets its boss's health and rocket rhythm in the level: the bar
// then counts that health, and the reload follows its time. Its first rocket falls
// due (6 s) while the player waits at the arena's entrance, where taps do nothing: the
// shot waits until the circle run starts, so it can be answered.
class ToughBossFight : public BossFight {
protected:
    const char* Arena() const override { return "player/boss_arena_tough.json"; }
};

TEST_F(ToughBossFight, TheLevelSetsItsHealthAndRocketRhythm) {
    EXPECT_EQ(boss().Hp(), 50);
    Strike("Reactor");
    EXPECT_EQ(boss().Hp(), 47);
    EXPECT_NEAR(1 - Bar(), 3.f / 50, 1e-4f);
    const double started = Time().time;
    double runStarted = -1;
    size_t inAir = 0;
    std::vector<double> launches;
    while (launches.size() < 2 && Time().time < started + 20) {
        engine.Step();
        if (runStarted < 0 && player().CircleRun() && player().speed != 0) runStarted = Time().time - started;
        const size_t flying = FindGameObjectsWithTag("Rocket").size();
        if (flying > inAir) launches.push_back(Time().time - started);
        inAir = flying;
    }
    ASSERT_EQ(launches.size(), 2u);
    ASSERT_GT(runStarted, 6) << "the fixture's wait must cover the first shot's time";
    EXPECT_NEAR(launches[0], runStarted, 1.5 / 60) << "held through the wait, fired as the run starts";
    EXPECT_NEAR(launches[1] - launches[0], 4, 1.5 / 60);
}

struct HealthCase {
    const char* name;
    int ordinaryBefore, criticalBefore;
    bool critical;  // the blow under test
    int hp;
    float barDrop;  // by the blow under test; the bar stops at 0
    bool exploded;
};

class BossHealth : public BossFight, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(BossHealth, FallsByOneOrThreeAndTheBlowBelowZeroExplodes) {
    const HealthCase& c = GetParam();
    Strike("Hips", c.ordinaryBefore);
    Strike("Reactor", c.criticalBefore);
    const float before = Bar();
    Strike(c.critical ? "Reactor" : "Torso");
    EXPECT_EQ(boss().Hp(), c.hp);
    EXPECT_NEAR(before - Bar(), c.barDrop, 1e-4f);
    EXPECT_EQ(boss().gameObject().destroyRequested(), c.exploded);
    EXPECT_EQ(Explosions(), c.exploded ? 1 : 0);
    EXPECT_EQ(FinaleStarted(), c.exploded) << "the player is told when the boss explodes";
}

INSTANTIATE_TEST_SUITE_P(Blows, BossHealth,
                         ::testing::Values(HealthCase{"Ordinary", 0, 0, false, 99, 0.01f, false},
                                           HealthCase{"Critical", 0, 0, true, 97, 0.03f, false},
                                           HealthCase{"CriticalAtTwoLeavesItStanding", 98, 0, true, -1, 0.02f, false},
                                           HealthCase{"NextBlowExplodes", 98, 1, false, -1, 0, true},
                                           HealthCase{"ThirtyFifthCritical", 0, 34, true, -2, 0, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A critical hit flashes the shared glowing material white three times in 0.25 s;
// two hits 0.1 s apart interleave and still leave the normal colour.
// A doomed boss that no further blow reaches (empty hands, no spare weapon) ends the
// fight by itself after its slump: 1.5 s of game time, never more than 2.
TEST_F(BossFight, DoomedBossEndsOnItsOwn) {
    Strike("Reactor", 34);
    ASSERT_LT(boss().Hp(), 0);
    const double doomedAt = Time().time;
    RunGameTime(1.4);
    EXPECT_FALSE(boss().Exploded()) << "the slump plays first";
    ASSERT_TRUE(StepUntil([&] { return Explosions() == 1; }, int(0.6 * 60) + 2)) << "the doomed boss waited for a blow";
    EXPECT_LE(Time().time - doomedAt, 2.0);
    EXPECT_TRUE(FinaleStarted()) << "the player is told the fight is over";
}

TEST_F(BossFight, CriticalHitsFlashTheGlowAndLeaveItsColour) {
    Material& glow = *AssetDatabase::LoadOrThrow<Material>("materials/boss_glow.json");
    const Color normal = glow.GetColor(Material::kEmissionColor);
    Strike("Reactor");
    EXPECT_EQ(glow.GetColor(Material::kEmissionColor), Color::White());
    RunGameTime(0.1);
    Strike("Head");
    RunGameTime(0.5);
    EXPECT_EQ(glow.GetColor(Material::kEmissionColor), normal);
}

// Rockets still in the air when the boss explodes go off with it and hit nobody.
TEST_F(BossFight, ItsRocketsGoOffWithIt) {
    ASSERT_TRUE(StepUntil([&] { return !FindGameObjectsWithTag("Rocket").empty(); }, 1000));
    Ref<GameObject> rocket = FindGameObjectsWithTag("Rocket").front();
    Strike("Reactor", 35);
    engine.Step();
    EXPECT_FALSE(rocket);
    EXPECT_EQ(manager().healthNum, 3);
}

// A pick-up tapped as the boss falls takes the body's animation over in the same frame,
// and with it the finale's two events: the finale comes on time all the same.
TEST_F(BossFight, FinaleOpensThePortalWhenAMoveTakesTheAnimationOver) {
    Strike("Reactor", 35);
    ASSERT_EQ(Explosions(), 1);
    player().Anim()->SetTrigger(Animator::StringToHash("GiveUpWeapon"));
    Ref<GameObject> portal = &player().transform().Find("PortalEffect")->gameObject();
    ASSERT_TRUE(StepUntil([&] { return portal->activeSelf(); }, 180)) << "the finale waited for its animation";
    EXPECT_EQ(manager().UnlockedWeaponNum, 1);
}

// A shotgun's pellets can all land in the boss's last frame: one explosion, one end
// of the fight, and after the finale exactly one more weapon unlocked.
TEST_F(BossFight, ManyBlowsInTheLastFrameUnlockOnce) {
    Strike("Reactor", 34);
    ASSERT_LT(boss().Hp(), 0);
    Strike("Reactor", 8);
    EXPECT_EQ(Explosions(), 1);
    ASSERT_TRUE(StepUntil([&] { return CurrentScene().Find("PortalEffect") != nullptr; }, 600))
        << "the finale never placed the portal";
    EXPECT_EQ(manager().UnlockedWeaponNum, 1);
    EXPECT_EQ(manager().WeaponNum, 1);
    engine.AddSystem<SceneManager>();  // the portal stores the unlock and asks for the menu
    manager().GoToMenu();
    EXPECT_EQ(prefs->GetInt("Player_Weapon_unlocked", -1), 1);
}

}  // namespace
}  // namespace sf

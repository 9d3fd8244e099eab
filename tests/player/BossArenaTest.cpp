// The boss arena from the player's side: the wait at the entrance, the circle run,
// the unlock after the boss, the portal and the way out to the weapon menu; the boss
// looked up for every run; hits turning only the circle run around.
#include "player/PlayerScene.h"

#include <cmath>

#include "persons/Boss.h"
#include "persons/HitTarget.h"
#include "platform/SceneManager.h"

namespace sf {
namespace {

constexpr Vec3 kCentre{0, 0, 20};

class BossArena : public test::PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        scenes = &engine.AddSystem<SceneManager>();
    }
    Boss& boss() const { return *FindObjectOfType<Boss>(); }
    // Degrees of the character around the arena's centre, seen from above.
    double Bearing() const {
        const Vec3 p = player().transform().position() - kCentre;
        return std::atan2(p.x, p.z) * 180.0 / 3.14159265358979;
    }
    bool EnterArena() {
        return StepUntil([&] { return player().CircleRun(); }, 1200);
    }
    void BeatTheBoss() {
        HitTarget& reactor = boss().transform().Find("Rig/Reactor")->gameObject().RequireComponent<HitTarget>();
        for (int i = 0; i < 35; ++i) reactor.BulletImpact(nullptr, math::Forward);
    }
    SceneManager* scenes = nullptr;
};

// Entering "BossTrigger": still for 2.3 s + 3 s, then 18 degrees a second around the
// centre at speed 1.
TEST_F(BossArena, StandsStillForTheWaitThenCirclesAtEighteenDegreesASecond) {
    Open("player/boss_arena.json");
    ASSERT_TRUE(EnterArena());
    const Vec3 entered = player().transform().position();
    RunGameTime(5.2);
    EXPECT_EQ(player().speed, 0);
    EXPECT_LT(math::Distance(player().transform().position(), entered), 1e-4f);
    ASSERT_TRUE(StepUntil([&] { return player().speed != 0; }, 30));
    EXPECT_EQ(player().speed, 1);
    EXPECT_EQ(player().LookTarget(), player().BossObject());
    const double from = Bearing();
    RunGameTime(2);
    EXPECT_NEAR(std::abs(Bearing() - from), 36, 0.5);
    EXPECT_NEAR(math::Distance(player().transform().position(), kCentre), math::Distance(entered, kCentre), 1e-2f)
        << "a circle round the centre";
}

struct UnlockCase {
    const char* name;
    int unlockedBefore;
    int unlocked, weapon, stored;
};

class BossUnlock : public BossArena, public ::testing::WithParamInterface<UnlockCase> {};

// The boss explodes; the finale unlocks and shows the next weapon, places the portal
// 1 s later at (1.2, 1.2, 5.2) from the character, walks into it 1 s after that, and
// the portal asks for the weapon menu.
TEST_P(BossUnlock, UnlocksTheNextWeaponAndLeavesThroughThePortal) {
    const UnlockCase& c = GetParam();
    prefs->SetInt("Player_Weapon_unlocked", c.unlockedBefore);
    Open("player/boss_arena.json");
    ASSERT_TRUE(EnterArena());
    RunGameTime(6);
    const int weaponBefore = prefs->GetInt("Player_Weapon", -1);
    BeatTheBoss();
    Ref<GameObject> portalRef = &player().transform().Find("PortalEffect")->gameObject();
    ASSERT_TRUE(StepUntil([&] { return manager().UnlockedWeaponNum != c.unlockedBefore; }, 300));
    EXPECT_EQ(manager().UnlockedWeaponNum, c.unlocked);
    EXPECT_EQ(manager().WeaponNum, c.weapon);
    // Stored only at the portal, with the level index (a kill in the finale keeps none).
    EXPECT_EQ(prefs->GetInt("Player_Weapon_unlocked", -1), c.unlockedBefore);
    EXPECT_EQ(prefs->GetInt("Player_Weapon", -1), weaponBefore);
    ASSERT_TRUE(StepUntil(
        [&] {
            return player().WeaponHolder()->Weapon() != nullptr &&
                   !player().WeaponHolder()->Weapon()->gameObject().destroyRequested();
        },
        300));
    EXPECT_EQ(player().Anim()->GetInteger("WeaponAnimationNum"),
              player().WeaponHolder()->Weapon()->GetWeaponAnimationNum());

    ASSERT_TRUE(StepUntil([&] { return portalRef->activeSelf(); }, 300));
    const Vec3 placedFrom = player().transform().position();
    EXPECT_LT(math::Distance(portalRef->transform().position(), placedFrom + Vec3(1.2f, 1.2f, 5.2f)), 1e-3f);
    EXPECT_EQ(player().LookTarget(), portalRef.get());
    RunGameTime(0.9);
    EXPECT_EQ(player().speed, 0);
    RunGameTime(0.2);
    EXPECT_EQ(player().speed, 3);
    // The menu replaces the game scene at the end of the frame that asks for it, so the
    // distance is measured frame by frame until then.
    float toPortal = 1e9f;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (scenes->SceneRequests() > 0) return true;
            Vec3 d = portalRef->transform().position() - player().transform().position();
            d.y = 0;
            toPortal = glm::length(d);
            return false;
        },
        300))
        << "never walked into the portal";
    EXPECT_EQ(scenes->LastRequestedScene(), "WeaponSelector");
    EXPECT_EQ(prefs->GetInt("Player_Weapon_unlocked", -1), c.stored);
    EXPECT_EQ(prefs->GetInt("Player_Weapon", -1), c.weapon);
    EXPECT_LT(toPortal, 1.6f) << "asked on reaching the portal";
}

INSTANTIATE_TEST_SUITE_P(Unlocks, BossUnlock,
                         ::testing::Values(UnlockCase{"FirstBoss", 0, 1, 1, 1}, UnlockCase{"AllUnlocked", 3, 4, 3, 3}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Played again after a death in the circle run, the level has a boss of its own, and
// the run goes the way of the first: straight to the arena, in, and round the new boss
// (not frozen on the old one, which went with the old level).
TEST_F(BossArena, ARunAfterADeathFindsItsOwnBossAndEntersTheArenaAgain) {
    Open("player/boss_arena.json");
    ASSERT_TRUE(EnterArena());
    ASSERT_TRUE(StepUntil([&] { return player().speed == 1; }, 600));
    RunGameTime(1);
    const float fov = Camera::main()->fieldOfView;
    Ref<GameObject> first = player().BossObject();
    ASSERT_TRUE(first);
    for (int hit = 0; hit < 3; ++hit) player().HitFromEnemy(Vec3(0));
    ASSERT_TRUE(StepUntil([&] { return !first; }, 1200)) << "the level was never built again";
    ASSERT_TRUE(player().BossObject());
    EXPECT_FALSE(player().BossObject()->destroyRequested());
    EXPECT_TRUE(player().BossObject()->transform().IsChildOf(&manager().LevelsManager()->BuiltLevel()->transform()));
    EXPECT_FALSE(player().CircleRun());
    EXPECT_LT(Camera::main()->fieldOfView, fov) << "the arena's wider view is not kept";
    ASSERT_TRUE(StepUntil([&] { return player().speed == 3; }, 300));
    RunGameTime(1);
    EXPECT_NEAR(player().transform().position().x, 0, 1e-4f) << "on the straight";
    ASSERT_TRUE(EnterArena());
    EXPECT_NEAR(player().transform().position().z, 7, 0.5f) << "at the arena's entrance";
}

// A hit on the straight run to the arena leaves the run alone; in the circle run it
// turns the circling around.
TEST_F(BossArena, AHitTurnsOnlyTheCircleRunAround) {
    Open("player/boss_arena.json");
    ASSERT_TRUE(StepUntil([&] { return player().speed == 3; }, 300));
    player().HitFromEnemy(math::Forward);
    EXPECT_EQ(player().speed, 3) << "straight run";
    const float z = player().transform().position().z;
    RunGameTime(0.5);
    EXPECT_GT(player().transform().position().z, z) << "still running forwards";
    ASSERT_TRUE(EnterArena());
    ASSERT_TRUE(StepUntil([&] { return player().speed == 1; }, 600));
    player().HitFromEnemy(math::Forward);
    EXPECT_EQ(player().speed, -1) << "circle run";
}

}  // namespace
}  // namespace sf

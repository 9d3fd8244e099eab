// Enemy hits: the game controller counts the health; the fatal hit starts one death,
// and every hit after it is ignored.
#include "player/PlayerScene.h"

namespace sf {
namespace {

using PlayerDamage = test::PlayerScene;

TEST_F(PlayerDamage, ThirdHitKillsAndTheFourthIsIgnored) {
    Open("player/enemy_no_door.json");
    RunGameTime(2);
    const Vec3 along = math::Forward;
    player().HitFromEnemy(along);
    player().HitFromEnemy(along);
    RunGameTime(0.05);
    EXPECT_EQ(manager().healthNum, 1);
    EXPECT_FALSE(player().IsDead());
    // Shotgun pellets can land in the same frame: the third kills, the fourth is ignored.
    player().HitFromEnemy(along);
    player().HitFromEnemy(along);
    EXPECT_EQ(manager().healthNum, 0);
    EXPECT_EQ(player().speed, 0);
    EXPECT_FALSE(player().IsDead()) << "the death starts 0.02 s later";
    EXPECT_FALSE(prefs->HasKey("Player_Health")) << "the died flow cleared the run's resources";

    RunGameTime(0.05);
    EXPECT_TRUE(player().IsDead());
    EXPECT_TRUE(player().Anim()->IsInState("Death"));
    for (Rigidbody* body : player().GetComponentsInChildren<Rigidbody>(true)) {
        if (body->GetComponent<BaseWeapon>()) continue;  // the weapon in hand is no ragdoll part
        EXPECT_FALSE(body->isKinematic) << body->gameObject().name;
    }
    player().HitFromEnemy(along);
    EXPECT_EQ(manager().healthNum, 0);
}

TEST_F(PlayerDamage, FatalHitDuringSlowMotionRestoresTheTimeAtOnce) {
    Open("player/enemy_ahead.json");
    ASSERT_TRUE(StepUntil([&] { return TargetingHitBox(); }));
    RunGameTime(0.3);
    ASSERT_FLOAT_EQ(Time().timeScale, 0.15f);
    for (int i = 0; i < 3; ++i) player().HitFromEnemy(math::Forward);
    EXPECT_FLOAT_EQ(Time().timeScale, 1);
    RunGameTime(0.5);
    EXPECT_TRUE(player().IsDead());
    EXPECT_FLOAT_EQ(Time().timeScale, 1) << "the stopped slow motion never slows the game again";
}

// The level built again after a death finds the character standing: its bodies are
// kinematic and back in their standing pose before the start-up, which must not
// topple or drop it while it waits to run.
TEST_F(PlayerDamage, NextRunStartsStandingAfterADeath) {
    Open("player/enemy_no_door.json");
    RunGameTime(2);
    Transform& legLeft = *player().transform().Find("Body/LegLeft");
    const Vec3 standingLeg = legLeft.localPosition();
    for (int i = 0; i < 3; ++i) player().HitFromEnemy(math::Right);
    RunGameTime(3);
    ASSERT_TRUE(player().IsDead());
    ASSERT_GT(math::Distance(legLeft.localPosition(), standingLeg), 0.05f) << "the ragdoll fell";
    ASSERT_TRUE(StepUntil([&] { return !player().IsDead(); }, 900)) << "the level is built again";
    const Vec3 start = player().transform().position();
    float tilt = 0, drop = 0;
    for (int frame = 0; frame < 90; ++frame) {  // the 1.3 s the character stands still and more
        engine.Step();
        tilt = std::max(tilt, math::Angle(player().transform().up(), math::Up));
        drop = std::max(drop, start.y - player().transform().position().y);
    }
    EXPECT_LT(tilt, 0.5f) << "degrees the character leaned during its start-up";
    EXPECT_LT(drop, 0.01f);
    for (Rigidbody* body : player().GetComponentsInChildren<Rigidbody>()) {
        if (body->GetComponent<BaseWeapon>()) continue;
        EXPECT_TRUE(body->isKinematic) << body->gameObject().name;
    }
    EXPECT_LT(math::Distance(legLeft.localPosition(), standingLeg), 1e-4f) << "the leg is back at the hip";
}

}  // namespace
}  // namespace sf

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

}  // namespace
}  // namespace sf

// Hit boxes hand every blow to their person; a head box also counts a head shot on an
// enemy, dead or alive.
#include "player/PlayerScene.h"

#include "persons/HitTarget.h"

namespace sf {
namespace {

using HitBoxes = test::PlayerScene;

TEST_F(HitBoxes, EveryHeadHitCountsAndOneKill) {
    Open("player/enemy_no_door.json");
    engine.Step();
    Transform& body = enemy().transform();
    HitTarget& head = body.Find("Head")->gameObject().RequireComponent<HitTarget>();
    HitTarget& torso = body.Find("Torso")->gameObject().RequireComponent<HitTarget>();
    ASSERT_TRUE(head.IsHead());
    ASSERT_FALSE(torso.IsHead());
    const Vec3 along = math::Forward;
    torso.BulletImpact(torso.GetComponent<Rigidbody>(), along);
    EXPECT_TRUE(enemy().IsDead());
    EXPECT_EQ(statistic().HeadShots, 0);
    head.BulletImpact(head.GetComponent<Rigidbody>(), along);
    head.BulletImpact(head.GetComponent<Rigidbody>(), along);
    EXPECT_EQ(statistic().HeadShots, 2) << "head hits on the corpse count as well";
    EXPECT_EQ(statistic().Kills, 1);
}

// A bullet stops at the first box it meets and strikes it with its own direction.
TEST_F(HitBoxes, BulletStopsAtTheHeadItMeets) {
    Open("player/enemy_no_door.json");
    engine.Step();
    Transform& head = *enemy().transform().Find("Head");
    auto bulletTemplate = AssetDatabase::LoadOrThrow<Template>("templates/weapons/bullet_player.json");
    const Vec3 from = head.position() + Vec3(0, 0, -5);
    GameObject* bullet = Instantiate(*bulletTemplate, from, math::LookRotation(head.position() - from));
    ASSERT_TRUE(StepUntil([&] { return bullet->RequireComponent<Bullet>().Impact(); }, 30));
    EXPECT_NEAR(bullet->transform().position().z, head.position().z - 0.17f, 0.02f) << "at the head's surface";
    EXPECT_TRUE(enemy().IsDead());
    EXPECT_EQ(statistic().HeadShots, 1);
    EXPECT_GT(head.gameObject().GetComponent<Rigidbody>()->velocity().y, 0) << "the struck head is thrown up and back";
    EXPECT_GT(head.gameObject().GetComponent<Rigidbody>()->velocity().z, 0);
}

}  // namespace
}  // namespace sf

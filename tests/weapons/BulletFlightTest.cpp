// A bullet sees everything on the way it flew, however long the frame: head shots
// land at 60, 20 and 5 frames a second alike.
#include "persons/NeutralPerson.h"
#include "player/PlayerScene.h"

namespace sf {
namespace {

class BulletFrameTime : public test::PlayerScene, public ::testing::WithParamInterface<float> {};

TEST_P(BulletFrameTime, HeadShotLands) {
    const float dt = GetParam();
    Open("player/enemy_no_door.json");
    engine.Step();
    Transform& head = *enemy().transform().Find("Head");
    auto bulletTemplate = AssetDatabase::LoadOrThrow<Template>("templates/weapons/bullet_player.json");
    // From behind the enemy, so the player's own collider is never on the way; the
    // distance is no whole number of long frames, so no frame ends right at the head.
    const Vec3 from = head.position() + Vec3(0, 0, 30.15f);
    GameObject* bullet = Instantiate(*bulletTemplate, from, math::LookRotation(head.position() - from));
    Bullet& flying = bullet->RequireComponent<Bullet>();
    for (int frame = 0; frame * dt < 1.f && !flying.Impact(); ++frame) engine.Step(1, dt);
    ASSERT_TRUE(flying.Impact()) << "the bullet flew through the head";
    EXPECT_NEAR(bullet->transform().position().z, head.position().z + 0.17f, 0.02f) << "stopped at the head's surface";
    EXPECT_TRUE(enemy().IsDead());
    EXPECT_EQ(statistic().HeadShots, 1);
}

// A rifle bullet flies on through what it hits and looks again two frames later, from
// inside the head it just left: the heads it passed in between are not skipped.
TEST_P(BulletFrameTime, PassingBulletHitsEveryHeadInARow) {
    const float dt = GetParam();
    Open("persons/ragdolls.json");
    engine.Step();
    auto bulletTemplate = AssetDatabase::LoadOrThrow<Template>("templates/weapons/bullet_player.json");
    // Hostage, shotgun enemy and gun enemy stand in a row along x; the bullet comes
    // from the hostage's side.
    const Vec3 from{10.3f, 1.67f, 12};
    GameObject* bullet = Instantiate(*bulletTemplate, from, math::LookRotation(-math::Right));
    bullet->RequireComponent<Bullet>().bulletPass = true;
    for (float t = 0; t < 1.4f; t += dt) engine.Step(1, dt);
    int dead = 0;
    for (Enemy* e : CurrentScene().FindObjectsOfType<Enemy>()) dead += e->IsDead() ? 1 : 0;
    EXPECT_EQ(dead, 2);
    EXPECT_EQ(statistic().HeadShots, 2);
    EXPECT_TRUE(FindObjectOfType<NeutralPerson>()->IsDead()) << "the hostage it passed first";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, BulletFrameTime, ::testing::Values(1.f / 60, 1.f / 20, 1.f / 5),
                         [](const auto& tested) { return std::to_string(int(std::lround(1 / tested.param))) + "fps"; });

}  // namespace
}  // namespace sf

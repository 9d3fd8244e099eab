// A bullet sees everything on the way it flew, however long the frame: a head shot
// lands at 60, 20 and 5 frames a second alike.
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

INSTANTIATE_TEST_SUITE_P(FrameTimes, BulletFrameTime, ::testing::Values(1.f / 60, 1.f / 20, 1.f / 5),
                         [](const auto& tested) { return std::to_string(int(std::lround(1 / tested.param))) + "fps"; });

}  // namespace
}  // namespace sf

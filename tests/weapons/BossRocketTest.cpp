// The boss's rocket: it homes in on the player and explodes once, at the player (one
// hit), at a wall (none), or when a bullet shoots it down (none), whatever the frame
// time.
#include "player/PlayerScene.h"

#include "weapons/BossRocket.h"

namespace sf {
namespace {

struct RocketCase {
    const char* name;
    float dt;
    Vec3 start;
    Vec3 euler;   // degrees
    float timer;  // seconds of straight flight
    bool wall;    // a wall across the run at z = 9
    int shots;    // bullets the player fires at the rocket as it leaves, in one frame
    int health;   // the player's afterwards
};

class Rocket : public test::PlayerScene, public ::testing::WithParamInterface<RocketCase> {
protected:
    GameObject& Launch(const RocketCase& c) {
        static const nlohmann::json entry = {
            {"name", "Rocket"},
            {"tag", "Rocket"},
            {"layer", 10},
            {"components",
             {{{"type", "BossRocket"}, {"explosionTemplate", "templates/effects/rocket_explosion.json"}, {"timer", 1}},
              {{"type", "SphereCollider"}, {"radius", 0.3}}}}};
        nlohmann::json withTimer = entry;
        withTimer["components"][0]["timer"] = c.timer;
        rocketTemplate = test::LevelTemplate(withTimer, "rocket");
        return *Instantiate(*rocketTemplate, c.start, math::Euler(c.euler));
    }
    static int Explosions() {
        int n = 0;
        for (GameObject* root : CurrentScene().Roots())
            root->ForEachInHierarchy([&](GameObject& o) { n += o.name == "RocketExplosion" && !o.destroyRequested(); });
        return n;
    }
    Asset<Template> rocketTemplate;
};

TEST_P(Rocket, ExplodesOnceAndHitsOnlyThePlayer) {
    const RocketCase& c = GetParam();
    Open("player/rocket_range.json");
    engine.Step();
    if (c.wall) manager().LevelsManager()->BuiltLevel()->transform().Find("Wall")->gameObject().SetActive(true);
    Ref<GameObject> rocket = &Launch(c);
    for (int shot = 0; shot < c.shots; ++shot) player().WeaponHolder()->Shoot(c.start);
    int explosionsSeen = 0;
    for (int frame = 0; frame < int(4 / c.dt) && rocket; ++frame) {
        engine.Step(1, c.dt);
        explosionsSeen = std::max(explosionsSeen, Explosions());
    }
    EXPECT_FALSE(rocket) << "still flying after 4 s";
    EXPECT_EQ(explosionsSeen, 1);
    EXPECT_EQ(manager().healthNum, c.health);
}

INSTANTIATE_TEST_SUITE_P(
    Flights, Rocket,
    ::testing::Values(RocketCase{"ReachesThePlayer", 1 / 60.f, {0, 1.5f, 14}, {0, 180, 0}, 1, false, 0, 2},
                      RocketCase{"HitsAWall", 1 / 60.f, {0, 1.5f, 16}, {0, 180, 0}, 1, true, 0, 3},
                      RocketCase{"HitsAWallInLongFrames", 1 / 5.f, {0, 1.5f, 16}, {0, 180, 0}, 1, true, 0, 3},
                      RocketCase{"ShotDownInItsStraightSecond", 1 / 60.f, {0, 1.5f, 16}, {0, 180, 0}, 1, false, 1, 3},
                      RocketCase{"TwoBulletsInOneFrame", 1 / 60.f, {0, 1.5f, 16}, {0, 180, 0}, 1, false, 2, 3}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace sf

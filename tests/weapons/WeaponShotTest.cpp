// One shot of each of the player's weapons: how many bullets, how much ammunition
// (stored as "Player_Ammo"), and how the bullets are aimed.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Template.h"
#include "platform/physics/PhysicsWorld.h"
#include "weapons/BaseWeapon.h"
#include "weapons/Bullet.h"

namespace sf {
namespace {

struct ShotCase {
    const char* weapon;
    int bullets;
    bool passes;      // flies on through what it hits
    float maxOffset;  // largest miss at the aimed point, in world x and y
};
// Test listings name a case by its weapon.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.weapon; }

class WeaponShot : public ::testing::TestWithParam<ShotCase> {
protected:
    void SetUp() override {
        SetPrefs(prefs.get());
        Rng().Seed(3);
    }
    void TearDown() override { SetPrefs(nullptr); }
    std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenInMemory();
    Engine engine;
    PhysicsWorld& physics = EnsurePhysics(engine);
};

// Where a bullet's line of flight crosses the plane of the aimed point.
Vec3 CrossingAt(const Bullet& bullet, float z) {
    const Vec3 from = bullet.transform().position(), dir = bullet.transform().forward();
    return from + dir * ((z - from.z) / dir.z);
}

TEST_P(WeaponShot, MakesItsBulletsAndSpendsOneAmmunitionEach) {
    const ShotCase c = GetParam();
    auto weaponTemplate = AssetDatabase::LoadOrThrow<Template>(std::string("templates/weapons/") + c.weapon + ".json");
    BaseWeapon& weapon = Instantiate(*weaponTemplate)->RequireComponent<BaseWeapon>();
    engine.Step();  // the weapon starts: it takes its count from the store
    ASSERT_EQ(prefs->GetInt("Player_Ammo"), 50);
    int raised = 0;
    weapon.BulletCreated.Subscribe(&raised, [&raised] { ++raised; });
    std::vector<Vec3> crossings;
    const Vec3 aim{0.5f, 1, 20};
    weapon.Shoot(aim);
    for (Bullet* b : CurrentScene().FindObjectsOfType<Bullet>())
        crossings.push_back(CrossingAt(*b, aim.z));
    engine.Step(6);  // a burst takes 0.06 s
    std::vector<Bullet*> bullets = CurrentScene().FindObjectsOfType<Bullet>();
    ASSERT_EQ(int(bullets.size()), c.bullets);
    EXPECT_EQ(raised, c.bullets);
    EXPECT_EQ(weapon.AmmoCount(), 50 - c.bullets);
    EXPECT_EQ(prefs->GetInt("Player_Ammo"), 50 - c.bullets);
    for (const Vec3& p : crossings) {
        EXPECT_LE(std::abs(p.x - aim.x), c.maxOffset + 1e-4f);
        EXPECT_LE(std::abs(p.y - aim.y), c.maxOffset + 1e-4f);
    }
    for (Bullet* b : bullets) EXPECT_EQ(b->bulletPass, c.passes);
}

INSTANTIATE_TEST_SUITE_P(PlayerWeapons, WeaponShot,
                         ::testing::Values(ShotCase{"gun", 1, false, 0}, ShotCase{"shotgun", 4, false, 0.05f},
                                           ShotCase{"assault", 3, false, 0}, ShotCase{"sniper", 1, true, 0}),
                         [](const auto& tested) { return std::string(tested.param.weapon); });

TEST(WeaponShotTimer, NeverHoldsAShotBack) {
    Engine engine;
    EnsurePhysics(engine);
    auto prefs = PrefsStore::OpenInMemory();
    SetPrefs(prefs.get());
    BaseWeapon& weapon =
        Instantiate(*AssetDatabase::LoadOrThrow<Template>("templates/weapons/sniper.json"))->RequireComponent<BaseWeapon>();
    engine.Step();
    weapon.Shoot({0, 0, 10});
    EXPECT_TRUE(weapon.ShotTime());
    weapon.Shoot({0, 0, 10});
    EXPECT_EQ(CurrentScene().FindObjectsOfType<Bullet>().size(), 2u);
    engine.Step(int(0.12f * 60) + 1);
    EXPECT_FALSE(weapon.ShotTime());
    SetPrefs(nullptr);
}

}  // namespace
}  // namespace sf

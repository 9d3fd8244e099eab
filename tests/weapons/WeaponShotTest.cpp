// One shot of each of the player's weapons: how many bullets, how much ammunition
// (stored as "Player_Ammo" while the player holds it), how much of the magazine, and
// how the bullets are aimed.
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
    int magazine;     // shots per hold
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
    weapon.SetHeldByPlayer(true);
    engine.Step();  // the weapon starts: it takes its count from the store
    ASSERT_EQ(prefs->GetInt("Player_Ammo"), 50);
    EXPECT_EQ(weapon.MagazineSize(), c.magazine);
    EXPECT_EQ(weapon.ShotsLeft(), c.magazine);
    int raised = 0;
    weapon.BulletCreated.Subscribe(&raised, [&raised] { ++raised; });
    std::vector<Vec3> crossings;
    const Vec3 aim{0.5f, 1, 20};
    weapon.Shoot(aim);
    for (Bullet* b : CurrentScene().FindObjectsOfType<Bullet>()) crossings.push_back(CrossingAt(*b, aim.z));
    engine.Step(6);  // a burst takes 0.06 s
    std::vector<Bullet*> bullets = CurrentScene().FindObjectsOfType<Bullet>();
    ASSERT_EQ(int(bullets.size()), c.bullets);
    EXPECT_EQ(raised, c.bullets);
    EXPECT_EQ(weapon.AmmoCount(), 50 - c.bullets);
    EXPECT_EQ(prefs->GetInt("Player_Ammo"), 50 - c.bullets);
    EXPECT_EQ(weapon.ShotsLeft(), c.magazine - 1) << "one shot spends one round, whatever it makes";
    for (const Vec3& p : crossings) {
        EXPECT_LE(std::abs(p.x - aim.x), c.maxOffset + 1e-4f);
        EXPECT_LE(std::abs(p.y - aim.y), c.maxOffset + 1e-4f);
    }
    for (Bullet* b : bullets) EXPECT_EQ(b->bulletPass, c.passes);
}

INSTANTIATE_TEST_SUITE_P(PlayerWeapons, WeaponShot,
                         ::testing::Values(ShotCase{"gun", 1, false, 0, 12}, ShotCase{"shotgun", 4, false, 0.05f, 8},
                                           ShotCase{"assault", 3, false, 0, 10}, ShotCase{"sniper", 1, true, 0, 8}),
                         [](const auto& tested) { return std::string(tested.param.weapon); });

// A spent magazine says the weapon can no longer shoot, yet a call still fires (an
// enemy never asks); a weapon nobody marked as the player's never touches the store.
TEST(WeaponMagazine, SpentMagazineStopsCanShootButNeverRefuses) {
    Engine engine;
    EnsurePhysics(engine);
    auto prefs = PrefsStore::OpenInMemory();
    SetPrefs(prefs.get());
    BaseWeapon& weapon = Instantiate(*AssetDatabase::LoadOrThrow<Template>("templates/weapons/gun.json"))
                             ->RequireComponent<BaseWeapon>();
    engine.Step();
    for (int shot = 0; shot < weapon.MagazineSize(); ++shot) {
        EXPECT_TRUE(weapon.CanShoot()) << "shot " << shot;
        weapon.Shoot({0, 0, 10});
    }
    EXPECT_FALSE(weapon.CanShoot());
    EXPECT_EQ(weapon.ShotsLeft(), 0);
    weapon.Shoot({0, 0, 10});
    EXPECT_EQ(int(CurrentScene().FindObjectsOfType<Bullet>().size()), weapon.MagazineSize() + 1);
    EXPECT_EQ(weapon.AmmoCount(), 50 - weapon.MagazineSize() - 1);
    EXPECT_FALSE(prefs->HasKey("Player_Ammo")) << "not in the player's hands";
    SetPrefs(nullptr);
}

TEST(WeaponShotTimer, NeverHoldsAShotBack) {
    Engine engine;
    EnsurePhysics(engine);
    auto prefs = PrefsStore::OpenInMemory();
    SetPrefs(prefs.get());
    BaseWeapon& weapon = Instantiate(*AssetDatabase::LoadOrThrow<Template>("templates/weapons/sniper.json"))
                             ->RequireComponent<BaseWeapon>();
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

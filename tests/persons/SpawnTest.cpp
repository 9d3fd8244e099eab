// Spawn points: the persons they make belong to the level (under its root, handed the
// game controller, counted), and an enemy spawn puts on exactly the armour chosen.
#include "player/PlayerScene.h"

#include "persons/EnemySpawn.h"
#include "persons/HitTarget.h"
#include "persons/NeutralPerson.h"

namespace sf {
namespace {

// One spawn point of the scene and the armour its enemy must wear. The point's name finds the
// object in the scene and also ends the test's name, so it must be unique and made of letters,
// digits or underscores.
struct SpawnCase {
    const char* point;
    bool shield, helmet, vest;
};
// GoogleTest picks this up by its name and argument types, and prints the point instead of the raw
// bytes of the struct.
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.point; }

// Serves the TEST_P below and the plain TEST_F tests alike; the latter have no parameter and must
// not call GetParam().
class Spawns : public test::PlayerScene, public ::testing::WithParamInterface<SpawnCase> {
protected:
    // Depth first, starting with the object itself; the first match wins and null means there is
    // none. Armour may hang at any depth, so no fixed path is assumed.
    static Transform* FindDeep(Transform& from, const std::string& name) {
        if (from.gameObject().name == name) return &from;
        for (int i = 0; i < from.childCount(); ++i)
            if (Transform* t = FindDeep(*from.GetChild(i), name)) return t;
        return nullptr;
    }
    // A piece counts as worn when an object of that name exists under the enemy; whether it is
    // active is not asked.
    static bool WearsAnywhere(Enemy& enemy, const char* piece) { return FindDeep(enemy.transform(), piece); }
};

TEST_P(Spawns, SpawnedEnemyWearsWhatItsPointChoseAndCountsAsAKill) {
    const SpawnCase c = GetParam();
    Open("persons/spawns.json");
    engine.Step(60);
    EXPECT_EQ(Log::Count("Error in "), 0) << "60 frames with no handler error";

    Enemy& enemy = *Named(c.point).RequireComponent<EnemySpawn>().Spawned()->GetComponent<Enemy>();
    Transform& level = manager().LevelsManager()->BuiltLevel()->transform();
    EXPECT_EQ(enemy.transform().parent(), &level) << "the spawned enemy belongs to the level";
    // Compared exactly and after 60 frames, so an enemy that drifted or sank from its point would
    // fail here.
    EXPECT_EQ(enemy.transform().position(), Named(c.point).transform().position());
    EXPECT_EQ(WearsAnywhere(enemy, "Shield"), c.shield);
    EXPECT_EQ(WearsAnywhere(enemy, "Helmet"), c.helmet);
    EXPECT_EQ(WearsAnywhere(enemy, "BulletproofVest"), c.vest);

    Transform& torso = *enemy.transform().Find("Torso");
    // The blow is handed straight to the torso's hit box. No bullet flies, so a shield or vest
    // cannot stop it and the armoured enemy dies like the plain one.
    torso.gameObject().RequireComponent<HitTarget>().BulletImpact(torso.gameObject().GetComponent<Rigidbody>(),
                                                                  {0, 0, 1});
    engine.Step(60);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_EQ(statistic().Kills, 1) << "a spawned enemy counts like one placed by hand";
    EXPECT_EQ(Log::Count("Error in "), 0);
}

// The flags stand in the order shield, helmet, vest: the "Helmeted" row expects a helmet and
// nothing else.
INSTANTIATE_TEST_SUITE_P(Points, Spawns,
                         ::testing::Values(SpawnCase{"Plain", false, false, false},
                                           SpawnCase{"Helmeted", false, true, false},
                                           SpawnCase{"Armoured", true, true, true}),
                         [](const auto& tested) { return std::string(tested.param.point); });

// A helmet is not a hit box: a bullet that meets it stops there.
TEST_F(Spawns, HelmetStopsABulletFromAbove) {
    Open("persons/spawns.json");
    engine.Step();
    Enemy& enemy = *Named("Helmeted").RequireComponent<EnemySpawn>().Spawned()->GetComponent<Enemy>();
    const Vec3 top = enemy.transform().Find("Head")->position() + Vec3(0, 1, 0);
    RaycastHit hit;
    // The ray starts 1 above the head's centre and reaches 1 below it, so without the helmet in
    // the way it would go on to the head.
    ASSERT_TRUE(Physics().Raycast(top, {0, -1, 0}, hit, 2));
    EXPECT_FALSE(hit.collider->CompareTag("HitBox"));
    EXPECT_EQ(hit.collider->gameObject().name, "Helmet");
}

// A plain spawn point makes a hostage the level counts as one to save.
TEST_F(Spawns, SpawnedHostageIsCountedByTheLevel) {
    Open("persons/spawns.json");
    engine.Step();
    GameObject* hostage = Named("HostageSpot").RequireComponent<BaseSpawn>().Spawned();
    ASSERT_NE(hostage, nullptr);
    EXPECT_NE(hostage->GetComponent<NeutralPerson>(), nullptr);
    // The figure starts as the number of hostages in the level and drops when one dies, so a
    // living hostage already counts as 1.
    EXPECT_EQ(statistic().HostageSaved, 1);
}

}  // namespace
}  // namespace sf

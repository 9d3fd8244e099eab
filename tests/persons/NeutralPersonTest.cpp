// Hostages: the first blow from any source kills one and loses the level once; a
// second blow only pushes a limb; hostages alive at a win are paid for.
#include "persons/NeutralPerson.h"

#include "player/DeathCollider.h"
#include "weapons/PropsScene.h"

namespace sf {
namespace {

using test::Placed;

constexpr const char* kHostage = "templates/persons/hostage.json";

class NeutralPersonTest : public test::PropsScene {
protected:
    NeutralPerson& Hostage(const std::string& name = "Hostage") {
        return Thing(name).RequireComponent<NeutralPerson>();
    }
    HitTarget& Torso() { return Thing("Hostage/Torso").RequireComponent<HitTarget>(); }
    Rigidbody& TorsoBody() { return Thing("Hostage/Torso").RequireComponent<Rigidbody>(); }
    // A flat hazard volume dropped onto the hostage's head.
    void DeathVolumeOver(Vec3 where) {
        GameObject* o = engine.scene().CreateObject("Press");
        o->transform().SetPosition(kSite + where);
        o->AddComponent<BoxCollider>()->isTrigger = true;
        o->AddComponent<Rigidbody>()->isKinematic = true;
        o->AddComponent<DeathCollider>();
    }
};

// Whatever strikes it, a hostage dies of the first blow and the level is lost once.
enum class Source { PlayersPunch, Bullet, Blast, DeathVolume };
void PrintTo(Source s, std::ostream* os) {
    const char* names[] = {"punch", "bullet", "blast", "death volume"};
    *os << names[int(s)];
}

class HostageStruckBy : public NeutralPersonTest, public ::testing::WithParamInterface<Source> {};

TEST_P(HostageStruckBy, DiesAndLosesTheLevelOnce) {
    std::vector<Placed> things = {{kHostage, "Hostage"}, {kHostage, "Other", {-4, 0, 0}}};
    if (GetParam() == Source::Blast)
        things.push_back({"templates/props/explosive_barrel.json", "Barrel", {1.5f, 0.6f, 0}});
    OpenWith(things);
    ASSERT_EQ(Statistic().HostageSaved, 2);
    switch (GetParam()) {
        case Source::PlayersPunch: Torso().BulletImpact(&TorsoBody(), math::Forward - math::Right); break;
        case Source::Bullet: Fire({0, 1.2f, 4}, {0, 1.2f, 0}); break;
        case Source::Blast: Prop("Barrel").Destruct(); break;
        case Source::DeathVolume: DeathVolumeOver({0, 1.7f, 0}); break;
    }
    engine.Step(3);
    EXPECT_TRUE(Hostage().IsDead());
    EXPECT_FALSE(Hostage("Other").IsDead());
    EXPECT_FALSE(TorsoBody().isKinematic) << "gone limp";
    EXPECT_EQ(Statistic().HostageSaved, 1);
    EXPECT_EQ(Failures(), 1);
    EXPECT_FALSE(Log::Contains("Error in "));
}

std::string SourceName(const ::testing::TestParamInfo<Source>& source) {
    constexpr const char* kNames[] = {"PlayersPunch", "Bullet", "Blast", "DeathVolume"};
    return kNames[int(source.param)];
}

INSTANTIATE_TEST_SUITE_P(Sources, HostageStruckBy,
                         ::testing::Values(Source::PlayersPunch, Source::Bullet, Source::Blast, Source::DeathVolume),
                         SourceName);

// The push comes before the death: the first blow finds the limb still kinematic, so
// the hostage just collapses; a second blow throws the limp limb.
TEST_F(NeutralPersonTest, ASecondBlowOnlyPushesTheLimb) {
    OpenWith({{kHostage, "Hostage"}});
    Torso().BulletImpact(&TorsoBody(), math::Forward);
    EXPECT_EQ(TorsoBody().velocity(), Vec3(0));
    Torso().BulletImpact(&TorsoBody(), math::Forward);
    const Vec3 expected = (math::Forward + math::Up * 0.3f) * 200.f / TorsoBody().mass;
    EXPECT_NEAR(glm::length(TorsoBody().velocity() - expected), 0, 1e-3f);
    EXPECT_EQ(Statistic().HostageSaved, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(Failures(), 1);
}

// Nobody hurt: every hostage of the level is paid for at the win.
class HostagesAtAWin : public NeutralPersonTest, public ::testing::WithParamInterface<int> {};

TEST_P(HostagesAtAWin, ArePaidForEach) {
    std::vector<Placed> things;
    for (int i = 0; i < GetParam(); ++i) things.push_back({kHostage, "Hostage" + std::to_string(i), {2.f * i, 0, 0}});
    OpenWith(things);
    LevelStatistic& statistic = Statistic();
    gm->WinLevel();
    EXPECT_EQ(statistic.HostageSaved, GetParam());
    EXPECT_EQ(statistic.TotalHostagesSavedMoney(), GetParam() * statistic.Coefficients()._hostageSavedCoefficient);
}

INSTANTIATE_TEST_SUITE_P(Counts, HostagesAtAWin, ::testing::Values(0, 1, 3));

}  // namespace
}  // namespace sf

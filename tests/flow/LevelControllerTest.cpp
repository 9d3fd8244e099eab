// Level set-up: persons and props receive the game controller, hostages are counted,
// and every build starts a fresh statistic.
#include "flow/LevelController.h"

#include "FlowFixtures.h"
#include "flow/LevelsManager.h"

namespace sf {
namespace {

using test::MakeLevel;
using test::TestPerson;
using test::TestProp;

// Builds levels through a LevelsManager and checks what the objects in the scene and the level's
// statistic hold afterwards. A test first places objects or sets coefficients, then calls Build,
// which fills the configuration, makes a new manager around gm and cfg and hands back the built
// level. The store is installed before the GameManager is added and taken out again in TearDown,
// while the fixture that owns it still exists. Each test has its own fixture, so the stored level
// index starts out absent.
class LevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrefs(store.get());
        GameObject* controller = engine.scene().CreateObject("GameController");
        // Switched off before the component is added, so the GameManager never sits on an active
        // object here and the tests drive only the set-up of the level.
        controller->SetActive(false);
        gm = controller->AddComponent<GameManager>();
    }
    void TearDown() override { SetPrefs(nullptr); }

    LevelController* Build(std::vector<Asset<Template>> levels) {
        // The list is replaced, not extended, so a build sees exactly the templates passed in.
        cfg.levelList = std::move(levels);
        manager = std::make_unique<LevelsManager>(*gm, cfg);
        return manager->BuildCurrentLevel();
    }
    std::vector<TestPerson*> Persons() { return engine.scene().FindObjectsOfType<TestPerson>(true); }

    // Declared first so that it is destroyed last: the engine, the configuration and the manager
    // all go before the store does.
    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Engine engine;
    GameManager* gm = nullptr;
    GameCfg cfg;
    std::unique_ptr<LevelsManager> manager;
};

TEST_F(LevelControllerTest, EveryTaggedPersonGetsTheControllersFaceOnceAndHostagesAreCounted) {
    // A tagged person standing outside the level belongs to it all the same.
    GameObject* outside = engine.scene().CreateObject("Sentry");
    outside->tag = "Enemy";
    outside->AddComponent<TestPerson>();
    GameObject* away = engine.scene().CreateObject("Away");
    away->tag = "NeutralPerson";
    away->AddComponent<TestPerson>();
    away->SetActive(false);  // inactive persons are not found

    LevelController* level =
        Build({MakeLevel("Level0", {"Enemy", "NeutralPerson", "Enemy", "NeutralPerson", "Untagged"})});
    // The template's two neutral persons make 2; counting the inactive "Away" as well would give
    // 3.
    EXPECT_EQ(level->LevelStatistic()->HostageSaved, 2);
    for (TestPerson* person : Persons()) {
        const std::string& name = person->gameObject().name;
        // The expectation comes from each object's own state: "Sentry" and the template's four
        // tagged persons are due one call, "Away" and the untagged one none.
        const bool found = person->gameObject().activeInHierarchy() && person->gameObject().tag != "Untagged";
        EXPECT_EQ(person->inits, found ? 1 : 0) << name;
        EXPECT_EQ(person->Given(), found ? &gm->Face() : nullptr) << name;
    }
}

// Props belong to a level only inside its own hierarchy, and count into its statistic.
TEST_F(LevelControllerTest, PropsInsideTheLevelGetItsStatistic) {
    engine.scene().CreateObject("Elsewhere")->AddComponent<TestProp>();
    Asset<Template> level = MakeLevel("Level0");
    // Added to the template's own prototypes under its root, so that these props reach the scene
    // through the build and not directly.
    GameObject* shelf = level->prototypes.CreateObject("Shelf", &level->root->transform());
    shelf->AddComponent<TestProp>();
    // Nested one step deeper than "Shelf", so a search of the root's direct children alone would
    // miss it.
    level->prototypes.CreateObject("Crate", &shelf->transform())->AddComponent<TestProp>();
    GameObject* stored = level->prototypes.CreateObject("Stored", &level->root->transform());
    stored->AddComponent<TestProp>();
    stored->SetActive(false);
    LevelController* built = Build({level});
    std::vector<std::string> given;
    for (TestProp* prop : engine.scene().FindObjectsOfType<TestProp>(true)) {
        EXPECT_LE(prop->inits, 1);
        // Having been called is not enough: the prop must hold the statistic of this very level to
        // be listed.
        if (prop->inits == 1 && prop->Given() == built->LevelStatistic()) given.push_back(prop->gameObject().name);
    }
    // The comparison covers order as well as content, and leaves out both "Elsewhere" (outside the
    // level) and "Stored" (inactive).
    EXPECT_EQ(given, (std::vector<std::string>{"Shelf", "Crate"}));
}

TEST_F(LevelControllerTest, NoHostagesMeansNothingPaidForThem) {
    LevelController* level = Build({MakeLevel("Level0", {"Enemy"})});
    EXPECT_EQ(level->LevelStatistic()->HostageSaved, 0);
    EXPECT_EQ(level->LevelStatistic()->CalculateLevelMoney(), 0);
}

// The level built before lingers until the end of the frame; its hostages are not this
// level's.
TEST_F(LevelControllerTest, ANewBuildStartsAFreshStatisticOfItsOwnHostages) {
    LevelController* first = Build({MakeLevel("Level0", {"NeutralPerson", "NeutralPerson", "NeutralPerson"})});
    // These values differ from what a fresh build must show, so anything carried over would be
    // noticed.
    first->LevelStatistic()->Kills = 4;
    first->LevelStatistic()->HostageSaved = 1;
    // No frame passes between the builds, so the first level's three hostages are still around;
    // counting them too would give 6 instead of 3.
    LevelController* again = manager->BuildCurrentLevel();
    EXPECT_EQ(again->LevelStatistic()->HostageSaved, 3);
    EXPECT_EQ(again->LevelStatistic()->Kills, 0);
}

TEST_F(LevelControllerTest, StatisticPaysWithTheConfigurationsCoefficients) {
    // Only kills are counted below, so the other coefficients add nothing: 2 kills * 7 = 14.
    cfg._winCoefficients._killsCoefficient = 7;
    LevelController* level = Build({MakeLevel("Level0")});
    level->LevelStatistic()->Kills = 2;
    EXPECT_EQ(level->LevelStatistic()->CalculateLevelMoney(), 14);
    // Addresses are compared: the statistic refers to the configuration's own coefficients, not to
    // a copy with equal values.
    EXPECT_EQ(&level->LevelStatistic()->Coefficients(), &cfg._winCoefficients);
}

TEST_F(LevelControllerTest, TaggedObjectWithoutAPersonStopsTheSetUp) {
    GameObject* statue = engine.scene().CreateObject("Statue");
    statue->tag = "Enemy";
    // The statue is picked up by its tag alone, though it stands outside the level, and the error
    // travels out through Build.
    EXPECT_THROW(Build({MakeLevel("Level0")}), MissingComponentError);
}

}  // namespace
}  // namespace sf

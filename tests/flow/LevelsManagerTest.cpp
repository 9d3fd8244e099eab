// The level sequence: which level is built, and how the stored index moves on.
#include "flow/LevelsManager.h"

#include "FlowFixtures.h"

namespace sf {
namespace {

using test::MakeLevel;

// Runs the level sequence against an in-memory store and checks which template is built and which
// index is stored. Sequence fills the configuration with templates named "Level0", "Level1" and so
// on, so a built object's name tells its index. Building reads the stored index and puts a copy of
// that template in the scene, and IncreaseCurrentLevelNumber then moves the index on for the next
// build. A replaced level leaves the scene only when a frame ends, which is why tests call Step
// between builds or before looking at the scene.
class LevelsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrefs(store.get());
        Log::Clear();
        // The controller's object stays inactive: only the sequence runs here.
        GameObject* controller = engine.scene().CreateObject("GameController");
        controller->SetActive(false);
        gm = controller->AddComponent<GameManager>();
    }
    void TearDown() override { SetPrefs(nullptr); }

    LevelsManager& Sequence(int levels) {
        // Appends to the list, so a test that calls this twice has to clear the list in between.
        for (int i = 0; i < levels; ++i) cfg.levelList.push_back(MakeLevel("Level" + std::to_string(i)));
        manager = std::make_unique<LevelsManager>(*gm, cfg);
        return *manager;
    }
    // The fallback -100 is a value no test stores, so an absent key cannot pass for a real index.
    int Stored() const { return store->GetInt("CurrentLevel", -100); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
    Engine engine;
    GameManager* gm = nullptr;
    GameCfg cfg;
    std::unique_ptr<LevelsManager> manager;
};

TEST_F(LevelsManagerTest, WinningEveryLevelWrapsToTheFirst) {
    struct Case {
        int levels;
        std::vector<int> storedAfterEachWin;
    };
    // With three levels the index runs 0, 1, 2 and back to 0; with a single level each win stores
    // 0 again.
    const Case cases[] = {{3, {1, 2, 0, 1}}, {1, {0, 0}}};
    for (const Case& c : cases) {
        // Both cases share one fixture: without these two lines the second would start from the
        // first one's index and a longer list.
        store->DeleteKey("CurrentLevel");
        cfg.levelList.clear();
        LevelsManager& levels = Sequence(c.levels);
        for (int expected : c.storedAfterEachWin) {
            const std::string built = levels.BuildCurrentLevel()->gameObject().name;
            EXPECT_EQ(built, "Level" + std::to_string(levels.CurrentLevel()));
            levels.IncreaseCurrentLevelNumber();
            EXPECT_EQ(Stored(), expected) << c.levels << " levels, after " << built;
            // Ends the frame so that the level just won is gone before the next one is built.
            engine.Step();
        }
    }
}

TEST_F(LevelsManagerTest, FreshInstallBuildsTheFirstLevelAndStoresZero) {
    LevelController* level = Sequence(3).BuildCurrentLevel();
    EXPECT_EQ(level->gameObject().name, "Level0");
    // Building alone creates the key; nothing in this test wrote it.
    EXPECT_TRUE(store->HasKey("CurrentLevel"));
    EXPECT_EQ(Stored(), 0);
}

TEST_F(LevelsManagerTest, ResetStoresZeroWhateverTheIndex) {
    LevelsManager& levels = Sequence(3);
    // 9 lies outside the three levels, and the reset does not depend on the old value being valid.
    for (int stored : {0, 1, 2, 9}) {
        store->SetInt("CurrentLevel", stored);
        levels.ResetCurrentLevelNumber();
        EXPECT_EQ(Stored(), 0) << stored;
    }
}

// A save from a release with more levels must not leave the player without one.
TEST_F(LevelsManagerTest, StoredIndexOutsideTheListBuildsTheFirstLevelAndSaysSo) {
    LevelsManager& levels = Sequence(3);
    for (int stored : {3, 7, -2}) {
        Log::Clear();
        store->SetInt("CurrentLevel", stored);
        EXPECT_EQ(levels.BuildCurrentLevel()->gameObject().name, "Level0") << stored;
        // Past the list's end the sequence says so; below 0 the key's own range does.
        const std::string says = stored < 0
                                     ? "prefs: \"CurrentLevel\" held " + std::to_string(stored)
                                     : "stored level index " + std::to_string(stored) + " is outside the level list";
        // The log is cleared on every round, so this counts the messages of a single build.
        EXPECT_EQ(Log::Count(says), 1);
        // The build also corrects the store, which is what lets the increase below give 1 and not,
        // say, 8 after a stored 7.
        EXPECT_EQ(Stored(), 0);
        levels.IncreaseCurrentLevelNumber();
        EXPECT_EQ(Stored(), 1) << "the sequence goes on from the first level";
        engine.Step();
    }
}

TEST_F(LevelsManagerTest, EachBuildReplacesTheLevelBuiltBefore) {
    LevelsManager& levels = Sequence(2);
    levels.BuildCurrentLevel();
    levels.IncreaseCurrentLevelNumber();
    LevelController* second = levels.BuildCurrentLevel();
    EXPECT_EQ(levels.BuiltLevel(), second);
    EXPECT_EQ(levels.LevelStatistic(), second->LevelStatistic());
    // Before the frame ends the first level could still be listed among the roots.
    engine.Step();
    std::vector<std::string> roots;
    for (GameObject* root : engine.scene().Roots()) roots.push_back(root->name);
    EXPECT_EQ(roots, (std::vector<std::string>{"GameController", "Level1"}));
}

TEST_F(LevelsManagerTest, CopyStandsWhereTheTemplateStands) {
    cfg.levelList.push_back(MakeLevel("Far", {}, {3, 0, 50}));
    manager = std::make_unique<LevelsManager>(*gm, cfg);
    LevelController* level = manager->BuildCurrentLevel();
    EXPECT_EQ(level->transform().position(), (Vec3{3, 0, 50}));
    // The end point lies 10 ahead of the level's root, so it moves along with the copy: 50 + 10 =
    // 60.
    EXPECT_EQ(level->EndPoint()->position(), (Vec3{3, 0, 60}));
    EXPECT_EQ(level->transform().parent(), nullptr);
}

TEST_F(LevelsManagerTest, EmptyListBuildsNothing) {
    LevelsManager& levels = Sequence(0);
    // The fallback to the first level cannot help here, since there is no first level; the error
    // reaches the caller and no built level is recorded.
    EXPECT_THROW(levels.BuildCurrentLevel(), std::out_of_range);
    EXPECT_EQ(levels.BuiltLevel(), nullptr);
}

}  // namespace
}  // namespace sf

// Scene changes through the build list: by name and number, at the end of the frame,
// in the background, with kept objects, and what stays when a load fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "CoreFixtures.h"
#include "InjectionFixtures.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"

namespace sf {
namespace {

using namespace test;

// Scenes() and FindObjectOfType in the tests work against this fixture's own engine. Each test
// begins with Menu active and with an empty journal and log, so whatever it finds there comes from
// its own calls.
class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The asset root is shared by the whole process, so it has to be read before SetRoot
        // changes it; TearDown puts it back, or later tests would look for their files among the
        // fixtures.
        previousRoot = AssetDatabase::Root();
        AssetDatabase::SetRoot(SceneFixtures());
        // A fatal failure here makes gtest skip the test body, so no test runs without its
        // starting scene; TearDown still runs and restores the root.
        ASSERT_TRUE(Scenes().LoadSceneNow("Menu"));
        // Cleared after the load, not before it, so that what loading Menu journals does not
        // count. LoadSceneSwapsAtTheEndOfTheFrame compares the whole journal and expects
        // menu.Start as its first entry.
        Journal().clear();
        Log::Clear();
    }
    void TearDown() override { AssetDatabase::SetRoot(previousRoot); }

    // Looks at the name and at an object, because the name alone could stay "Menu" after the
    // scene's objects were destroyed.
    void ExpectMenuStays() {
        EXPECT_EQ(Scenes().ActiveSceneName(), "Menu");
        EXPECT_NE(engine.scene().Find("MenuRoot"), nullptr);
    }

    std::string previousRoot;
    Engine engine;
    // Members are built in the order they are declared, so engine must stand above this line. The
    // initialiser adds the manager before SetUp runs, which already needs Scenes() to find one.
    SceneManager& manager = engine.AddSystem<SceneManager>();
};

TEST_F(SceneManagerTest, LoadsByNameAndByNumber) {
    for (bool byName : {true, false}) {
        // Goes back to Menu in each round; otherwise the second round would start in Game and its
        // checks could pass without any load.
        ASSERT_TRUE(Scenes().LoadSceneNow("Menu"));
        bool ok = byName ? Scenes().LoadSceneNow("Game") : Scenes().LoadSceneNow(1);
        ASSERT_TRUE(ok) << (byName ? "by name" : "by number");
        EXPECT_EQ(Scenes().ActiveSceneName(), "Game");
        EXPECT_EQ(engine.scene().Find("MenuRoot"), nullptr) << "the old scene is gone";
        auto* boss = FindObjectOfType<ProbeBoss>();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->hubAtAwake, FindObjectOfType<ProbeHub>(true)) << "injected before Awake";
        // The container must hand out the very object that stands in the scene, not a second
        // instance.
        EXPECT_EQ(Scenes().ActiveContainer()->Resolve<ProbeBoss>(), boss);
    }
}

TEST_F(SceneManagerTest, UnknownSceneIsOneClearLineAndTheSceneStays) {
    struct Case {
        std::function<void()> load;
        const char* line;
    };
    // Covers the immediate, the end-of-frame and the background load. All three must report a bad
    // name or number in the same words.
    const Case cases[] = {
        {[] { Scenes().LoadSceneNow("Nowhere"); }, "no scene named 'Nowhere' in the build list assets/build.json"},
        {[] { Scenes().LoadScene("Nowhere"); }, "no scene named 'Nowhere' in the build list assets/build.json"},
        {[] { Scenes().LoadSceneNow(9); }, "no scene number 9 in the build list assets/build.json"},
        {[] { Scenes().LoadSceneAsync(9); }, "no scene number 9 in the build list assets/build.json"},
    };
    for (const Case& c : cases) {
        Log::Clear();
        c.load();
        // Gives the deferred and background requests frames in which to act. The count of 1 below
        // then also shows that the error is not logged again in later frames.
        engine.Step(5);
        EXPECT_EQ(Log::Count(c.line), 1) << c.line;
        EXPECT_TRUE(Log::Contains("(0 Menu, 1 Game, 2 Broken, 3 Miswired)")) << "the line names the list";
        ExpectMenuStays();
    }
}

TEST_F(SceneManagerTest, FailedLoadLogsEveryErrorAndKeepsTheScene) {
    struct Case {
        const char* scene;
        std::vector<const char*> errors;
    };
    // Broken has mistakes in two different objects, so both are reported only if reading goes on
    // past the first. Miswired gets as far as its installer and fails there, with the error placed
    // at the document's root.
    const Case cases[] = {
        {"Broken",
         {"assets/scenes/broken.json: /objects/0/components/0/type: unknown component \"NoSuchComponent\"",
          "assets/scenes/broken.json: /objects/1/colour: unknown field"}},
        {"Miswired",
         {"assets/scenes/miswired.json: /: configuration error: installer ProbeInstaller on 'Installers': no ProbeBoss "
          "in the scene"}},
    };
    for (const Case& c : cases) {
        Log::Clear();
        // The Step at the end of the previous round runs handlers of the old scene, such as
        // menu.Start, and their entries would break the check for an empty journal.
        Journal().clear();
        std::vector<std::string> errors;
        EXPECT_FALSE(Scenes().LoadSceneNow(c.scene, &errors));
        // Must be fatal: the loop below indexes c.errors by the size of errors, and would read
        // past its end if more errors came back than expected.
        ASSERT_EQ(errors.size(), c.errors.size()) << c.scene;
        for (size_t i = 0; i < errors.size(); ++i) {
            // A starts-with test: rfind from position 0 can match only at index 0 and otherwise
            // gives npos. The message may therefore carry more text after the expected part.
            EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
            EXPECT_TRUE(Log::Contains(c.errors[i])) << c.errors[i];
        }
        EXPECT_TRUE(Journal().empty()) << "no handler of the failed scene ran";
        ExpectMenuStays();
        engine.Step();
        EXPECT_TRUE(FindObjectOfType<Recorder>()->updates > 0) << "the old scene still runs";
    }
}

TEST_F(SceneManagerTest, LoadSceneSwapsAtTheEndOfTheFrame) {
    Scenes().LoadScene("Game");
    EXPECT_EQ(Scenes().ActiveSceneName(), "Menu") << "nothing changes inside the frame";
    engine.Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Game");
    // The old scene finishes its frame first, so menu.Start still runs. Then its objects are
    // disabled and destroyed, and only after that does the new scene wake. No Start of the new
    // scene appears, as that waits for a later frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"menu.Start", "menu.OnDisable", "menu.OnDestroy", "player.Awake",
                                                   "player.OnEnable"}));
}

TEST_F(SceneManagerTest, KeptObjectsSurviveALoad) {
    GameObject* keeper = engine.scene().CreateObject("Keeper");
    auto* kept = keeper->AddComponent<Recorder>();  // journals as "r"
    DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // raw pointer would dangle.
    Ref<GameObject> menuRoot(engine.scene().Find("MenuRoot"));
    engine.Step();
    ASSERT_TRUE(Scenes().LoadSceneNow("Game"));
    EXPECT_FALSE(menuRoot);
    // Compares addresses: the object itself is carried over, not a copy of it.
    EXPECT_EQ(engine.scene().Find("Keeper"), keeper);
    engine.Step();
    // One update comes from the Step before the load and one from the Step after it. A count of 1
    // would mean the component stopped running when the scene changed.
    EXPECT_EQ(kept->updates, 2) << "it kept running across the load";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.Awake"), 1);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "r.OnDestroy"), 0);
}

TEST_F(SceneManagerTest, AsyncLoadClimbsToOneOverFramesAndSwapsWhenDone) {
    std::shared_ptr<AsyncOperation> op = Scenes().LoadSceneAsync("Game");
    EXPECT_EQ(op->progress, 0.f);
    EXPECT_FALSE(op->isDone);
    std::vector<float> seen;
    // The cap of 10 frames lets a load that never finishes fail at the ASSERT below instead of
    // looping for ever.
    for (int frame = 0; frame < 10 && !op->isDone; ++frame) {
        engine.Step();
        seen.push_back(op->progress);
        // Compares two truth values in each frame, so it fails both when the scene swaps before
        // isDone is set and when isDone is set before the swap.
        EXPECT_EQ(Scenes().ActiveSceneName() == "Game", op->isDone) << "swapped exactly when done";
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(op->progress, 1.f);
    EXPECT_GE(seen.size(), 3u) << "the load is spread over frames";
    // Strictly greater: a frame in which progress stands still fails as well as one in which it
    // falls.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_EQ(FindObjectOfType<ProbeBoss>()->bossCountAtAwake, 7);
}

TEST_F(SceneManagerTest, FailedAsyncLoadEndsAndKeepsTheScene) {
    std::shared_ptr<AsyncOperation> op = Scenes().LoadSceneAsync("Miswired");
    engine.Step(10);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    // A failed load is done without ever reaching 1, so code that waits for a load must watch
    // isDone, not progress.
    EXPECT_LT(op->progress, 1.f);
    ASSERT_FALSE(op->errors.empty());
    EXPECT_NE(op->errors[0].find("no ProbeBoss in the scene"), std::string::npos);
    ExpectMenuStays();
}

TEST_F(SceneManagerTest, LaterRequestReplacesAPendingOne) {
    std::shared_ptr<AsyncOperation> op = Scenes().LoadSceneAsync("Game");
    // One frame starts the load but cannot finish it, since the load of Game takes at least three
    // frames in the test above.
    engine.Step();
    Scenes().LoadScene("Menu");
    engine.Step(5);
    // The replaced operation is ended as failed rather than left open, so a caller waiting on
    // isDone does not wait for ever.
    EXPECT_TRUE(op->isDone && op->failed);
    EXPECT_TRUE(Log::Contains("scene load of 'Game' replaced by a later load of 'Menu'"));
    ExpectMenuStays();
    // Nothing of the half-loaded Game may be left behind in the scene.
    EXPECT_EQ(FindObjectOfType<ProbeBoss>(true), nullptr);
}

// Uses a plain TEST because the fixture would add the manager whose absence is checked here.
TEST(SceneManagerLookup, ScenesWithoutAManagerIsAConfigurationError) {
    Engine engine;
    EXPECT_THROW(Scenes(), ConfigurationError);
}

TEST(BuildList, StrictAboutEveryEntry) {
    std::string previousRoot = AssetDatabase::Root();
    // The list checks that scene files exist, so the root must point at the fixtures. Otherwise
    // the entries meant to be good would add errors of their own.
    AssetDatabase::SetRoot(SceneFixtures());
    struct Case {
        const char* doc;
        const char* error;
    };
    const Case cases[] = {
        {R"({"scenes": [{"number": 0, "name": "A", "file": "scenes/menu.json"},
                        {"number": 0, "name": "B", "file": "scenes/game.json"}]})",
         "build.json: /scenes/1/number: scene number 0 is used twice"},
        {R"({"scenes": [{"number": 0, "name": "A", "file": "scenes/menu.json"},
                        {"number": 1, "name": "A", "file": "scenes/game.json"}]})",
         "build.json: /scenes/1/name: scene name \"A\" is used twice"},
        {R"({"scenes": [{"number": 0, "name": "A", "file": "scenes/gone.json"}]})",
         "build.json: /scenes/0/file: no scene file assets/scenes/gone.json"},
        {R"({"scenes": [{"number": 0, "name": "A", "file": "../menu.json"}]})",
         "build.json: /scenes/0/file: \"../menu.json\" must be relative to assets/ and stay inside it"},
        {R"({"scenes": [{"number": -1, "name": "A", "file": "scenes/menu.json"}]})",
         "build.json: /scenes/0/number: expected a scene number 0 or more"},
        {R"({"scenes": [{"number": 0, "name": "A", "file": "scenes/menu.json", "index": 0}]})",
         "build.json: /scenes/0/index: unknown field"},
        {R"({"levels": []})", "build.json: /: a build list is an object with an array \"scenes\""},
    };
    for (const Case& c : cases) {
        sf::BuildList list;
        std::vector<ContentError> errors;
        EXPECT_FALSE(list.LoadJson(nlohmann::json::parse(c.doc), "build.json", errors)) << c.error;
        // Compares the whole joined text, so a second error, say for the valid entry beside a
        // duplicate, would fail the case too.
        EXPECT_EQ(ContentLoader::JoinErrors(errors), c.error);
        // In the duplicate cases the first entry is valid by itself, yet the list stays empty: a
        // failed load keeps no part of the document.
        EXPECT_TRUE(list.scenes().empty());
    }
    AssetDatabase::SetRoot(previousRoot);
}

}  // namespace
}  // namespace sf

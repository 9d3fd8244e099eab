// The program's edges: the command line, headless runs that replay frame for frame,
// and content validation.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/GameEngine.h"
#include "app/Headless.h"
#include "app/Validate.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/input/Input.h"

namespace sf {
namespace {

// Walks by random steps, so a run depends on the seed.
class Wanderer : public Component {
    SF_COMPONENT(Wanderer)
public:
    float step = 1;
    template <class V>
    void Visit(V& v) {
        v("step", step);
    }
    // The braces evaluate their values left to right, so x takes the first random draw and z the
    // second; plain function arguments would have no fixed order.
    void Update() override { transform().Translate({Rng().Range(-step, step), 0, Rng().Range(-step, step)}); }
};
SF_REGISTER_COMPONENT(Wanderer)

TEST(CommandLine, AcceptsTheDocumentedOptionsAndNamesMistakes) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* error;
    };
    // Accepted rows expect an empty error, refused ones the exact text. Picture names are compared
    // after expansion: {level}.png still clashes when both moments are in level 2, since both
    // become 2.png.
    const Case cases[] = {
        {{"--headless", "--scene", "GameScene", "--frames", "600", "--seed", "7"}, true, ""},
        {{"--headless", "--autoplay", "--levels", "12", "--report", "r.json"}, true, ""},
        {{"--frames", "-3"}, false, "--frames: bad value \"-3\""},
        {{"--seed"}, false, "--seed needs a value"},
        {{"--sede", "1"}, false, "unknown option \"--sede\" (see --help)"},
        {{"--size", "540x"}, false, "--size: bad value \"540x\""},
        {{"--report", "r.json"}, false, "--report needs --autoplay"},
        {{"--autoplay", "--bot", "perfect", "--reaction-ms", "250", "--aim-error-px", "2.5", "--start-level", "3"},
         true,
         ""},
        {{"--bot", "perfect"}, false, "--bot needs --autoplay"},
        {{"--autoplay", "--bot", "lazy"}, false, "--bot: bad value \"lazy\""},
        {{"--autoplay", "--aim-error-px", "-1"}, false, "--aim-error-px: bad value \"-1\""},
        {{"--autoplay", "--shots-at", "2:s"}, false, "--shots-at: bad value \"2:s\""},
        {{"--autoplay", "--shots-at", "2:s1"}, false, "--shots-at needs --screenshot"},
        {{"--autoplay", "--shots-at", "2:r+"}, false, "--shots-at: bad value \"2:r+\""},
        {{"--autoplay", "--shots-at", "2:r2"}, false, "--shots-at: bad value \"2:r2\""},
        {{"--autoplay", "--screenshot", "a.png", "--report", "r.json"},
         false,
         "--report is written by a headless bot run, not with --screenshot"},
        {{"--autoplay", "--screenshot", "a.png", "--shots-at", "0:40,2:s1"},
         false,
         "--shots-at: pictures 1 and 2 would both be a.png (put {shot} or {level} in the --screenshot name)"},
        {{"--autoplay", "--screenshot", "{level}.png", "--shots-at", "2:40,2:s1"},
         false,
         "--shots-at: pictures 1 and 2 would both be 2.png (put {shot} or {level} in the --screenshot name)"},
    };
    for (const auto& c : cases) {
        app::Options o;
        std::string error;
        EXPECT_EQ(app::ParseCommandLine(c.args, o, error), c.ok) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseCommandLine({"--seed", "7", "--frames", "600", "--size", "720x1280"}, o, error));
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.width, 720);
    // "0:40" is frame 40 of level 0; "3:s2+15" is slow motion 2 of level 3, then 15 more.
    ASSERT_TRUE(
        app::ParseCommandLine({"--autoplay", "--screenshot", "{level}.png", "--shots-at", "0:40,3:s2+15"}, o, error));
    ASSERT_EQ(o.shotsAt.size(), 2u);
    EXPECT_EQ(o.shotsAt[0].frame, 40);
    EXPECT_EQ(o.shotsAt[1].level, 3);
    EXPECT_EQ(o.shotsAt[1].slowMotion, 2);
    EXPECT_EQ(o.shotsAt[1].after, 15);
    // The index counts from 0 and {shot} from 1, so index 1 becomes 2.
    EXPECT_EQ(app::ShotFileName("docs/{level}-{shot}.png", o.shotsAt[1], 1), "docs/3-2.png");
    // The options still hold the two moments parsed above, so a size of 2 also shows that a new
    // --shots-at replaces the list instead of adding to it.
    ASSERT_TRUE(
        app::ParseCommandLine({"--autoplay", "--screenshot", "{shot}.png", "--shots-at", "1:r,1:r+30"}, o, error));
    ASSERT_EQ(o.shotsAt.size(), 2u);
    EXPECT_TRUE(o.shotsAt[0].result && o.shotsAt[1].result);
    EXPECT_EQ(o.shotsAt[1].after, 30);
}

class Headless : public ::testing::Test {
protected:
    // Each call builds and seeds its own engine, so two runs can be compared by the digests of
    // their final scenes.
    uint64_t Run(unsigned seed, int frames) {
        app::GameEngineOptions go;
        go.seed = seed;
        go.assetsRoot = std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/app";
        auto game = app::CreateGameEngine(go);
        // ASSERT_TRUE returns no value and would not compile in a function that must return one;
        // EXPECT_TRUE records the failure and goes on.
        EXPECT_TRUE(Scenes().LoadSceneNow("Wander"));
        game->engine->Step(frames);
        return app::SceneDigest(game->engine->scene());
    }
    // The asset root is static and outlives the test, so it is pointed back from the fixtures to
    // the game's assets for the tests that follow.
    void TearDown() override { AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets"); }
};

TEST_F(Headless, SameSeedSameRunOtherSeedOtherRun) {
    uint64_t a = Run(5, 120);
    EXPECT_EQ(Run(5, 120), a);
    EXPECT_NE(Run(6, 120), a);
}

TEST_F(Headless, ScriptedTapsPressThePointerInTheirFrame) {
    app::GameEngineOptions go;
    go.assetsRoot = std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/app";
    auto game = app::CreateGameEngine(go);
    ASSERT_TRUE(Scenes().LoadSceneNow("Wander"));
    std::string error;
    ASSERT_TRUE(app::LoadScriptedTaps(*game->engine, go.assetsRoot + "/taps.json", error)) << error;
    // A file that holds no tap script is refused with its name in the error, and the taps loaded
    // before it stay in force, as the loop below shows.
    EXPECT_FALSE(app::LoadScriptedTaps(*game->engine, go.assetsRoot + "/build.json", error));
    EXPECT_NE(error.find("build.json"), std::string::npos) << error;
    std::vector<int> pressed;
    // Frames count from 1. The button reads as down only in the frame of its press, so one tap
    // gives one entry, 3.
    for (int f = 1; f <= 5; ++f) {
        game->engine->Step();
        if (GetInput().GetMouseButtonDown(0)) pressed.push_back(f);
    }
    EXPECT_EQ(pressed, std::vector<int>{3});
    EXPECT_EQ(GetInput().mousePosition(), Vec3(100, 200, 0));
}

TEST(FrameTimes, MedianPercentileAndMaximum) {
    std::vector<double> s;
    for (int i = 1; i <= 100; ++i) s.push_back(i);
    auto t = app::FrameTimes::From(s);
    // The value v sits at index v - 1. The median is the upper of the two middle values, 51 at
    // index 50, not their mean 50.5; p99 is 99 at index 98, just below the maximum.
    EXPECT_EQ(t.median, 51);
    EXPECT_EQ(t.p99, 99);
    EXPECT_EQ(t.max, 100);
}

TEST(Validate, TheGamesContentIsClean) {
    Engine engine;
    auto errors = app::ValidateContent();
    // One failure for each error, so a single run lists them all.
    for (auto& e : errors) ADD_FAILURE() << e.ToString();
}

}  // namespace
}  // namespace sf

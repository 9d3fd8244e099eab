// The start-up every run shares: which options go together, what is refused before
// anything runs and how, and what a run counts (handler errors, frame times, taps).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "app/Autoplay.h"
#include "app/AutoplayReport.h"
#include "app/CommandLine.h"
#include "app/FrameTimeHistogram.h"
#include "app/GameSession.h"
#include "app/Window.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/TempFolder.h"
#include "platform/input/Input.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Fails when its scene wakes and in every frame after.
class FaultyEveryFrame : public Component {
    SF_COMPONENT(FaultyEveryFrame)
public:
    // Empty because the component has no fields to show a visitor.
    template <class V>
    void Visit(V&) {}
    // Gives exactly one error per load of the scene, before any frame has run; the handler error
    // test below counts it apart from the errors of the frames.
    void Awake() override { throw std::runtime_error("fails as it wakes"); }
    void Update() override { throw std::runtime_error("fails every frame"); }
};
// No test here constructs the component; it comes to life through the fixture scene "Faulty",
// which is loaded by name.
SF_REGISTER_COMPONENT(FaultyEveryFrame)

const std::string kFixtures = std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/app";

// Sets an environment variable (or removes it, for nullopt) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the pointer getenv returns may stop being valid
        // when the variable is set or removed just below.
        if (const char* old = std::getenv(name)) old_ = old;
        // An empty string and nullopt differ: the first leaves the variable set but empty, the
        // second takes it out of the environment.
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that was not set before is removed again rather than left empty, so code that
    // only asks whether it exists sees what it saw before the scope.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

class Startup : public ::testing::Test {
protected:
    // EXPECT, not ASSERT: a gtest ASSERT returns without a value and does not compile in a
    // function that returns one. After a parse failure the test is marked failed but goes on with
    // the options as they stand.
    app::Options Parsed(const std::vector<std::string>& args) {
        app::Options o;
        std::string error;
        EXPECT_TRUE(app::ParseCommandLine(args, o, error)) << error;
        return o;
    }
    // The asset root belongs to the whole process. It is put back after each test, or a later test
    // in the same program could load its content from the folder this one named.
    void TearDown() override { AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets"); }
    test::TempFolder folder;
    // Must stay declared after `folder`: members are initialised in order of declaration, and this
    // one reads the folder's path. Runs given this path keep their saves apart from other runs.
    std::string prefs = (folder / "prefs.sqlite").string();
};

TEST(CommandLine, RefusesOptionsThatCannotGoTogether) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--headless", "--screenshot", "a.png"}, "--screenshot cannot be used with --headless"},
        {{"--autoplay", "--frames", "60"}, "--frames cannot be used with --autoplay (without --screenshot)"},
        {{"--headless", "--stats", "s.json"}, "--stats cannot be used with --headless"},
        {{"--autoplay", "--stats", "s.json"}, "--stats needs --screenshot with --autoplay"},
        {{"--validate", "--headless"}, "--headless cannot be used with --validate"},
        {{"--validate", "--taps", "t.json"}, "--taps cannot be used with --validate"},
        {{"--headless", "--levels", "3"}, "--levels needs --autoplay"},
        {{"--report", "r.json"}, "--report needs --autoplay"},
    };
    for (const auto& [args, message] : cases) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseCommandLine(args, o, error)) << message;
        // The whole text is compared, so a message that names the wrong option of the pair fails
        // too.
        EXPECT_EQ(error, message);
    }
}

TEST(CommandLine, OptionsThatGoTogetherPickTheirRun) {
    // --autoplay decides the mode even beside --headless or --screenshot, in either order. --taps
    // and --frames choose no mode of their own: alone they leave the run in Window.
    const std::pair<std::vector<std::string>, app::RunMode> cases[] = {
        {{"--frames", "60", "--taps", "t.json"}, app::RunMode::Window},
        {{"--screenshot", "a.png", "--frames", "30", "--size", "300x400"}, app::RunMode::Screenshot},
        {{"--headless", "--taps", "t.json", "--frames", "9"}, app::RunMode::Headless},
        {{"--autoplay", "--taps", "t.json", "--scene", "GameScene", "--report", "r.json"}, app::RunMode::Autoplay},
        {{"--autoplay", "--screenshot", "a.png", "--frames", "300"}, app::RunMode::Autoplay},
        {{"--autoplay", "--screenshot", "a.png", "--stats", "s.json"}, app::RunMode::Autoplay},
        {{"--headless", "--autoplay"}, app::RunMode::Autoplay},
        {{"--validate", "--assets", "/content"}, app::RunMode::Validate},
    };
    for (const auto& [args, mode] : cases) {
        app::Options o;
        std::string error;
        EXPECT_TRUE(app::ParseCommandLine(args, o, error)) << args[0] << ": " << error;
        EXPECT_EQ(o.mode, mode) << args[0];
    }
    // The two leading spaces look for the option's own entry in the help, so a mention of --taps
    // inside a sentence is not enough.
    EXPECT_NE(app::UsageText().find("  --taps FILE"), std::string::npos) << app::UsageText();
}

// Every one is refused before anything starts, with a message naming the option and
// what is wrong; main() prints it and exits 2.
TEST_F(Startup, RefusesWhatTheCommandLineNamesWhenItCannotBeUsed) {
    test::WriteBytes(folder / "plain-file", "x");
    // Nothing is ever created at `missing`. It serves both as a path that is absent and as the
    // absent parent of a picture.
    const std::string plain = (folder / "plain-file").string(), missing = (folder / "missing").string();
    const std::string dir = folder.Path().string();
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--assets", missing}, "--assets " + missing + ": no such folder"},
        {{"--headless", "--assets", plain}, "--assets " + plain + ": is a file, not a folder"},
        {{"--headless", "--assets", dir}, "--assets " + dir + ": not a content folder (it has no build.json)"},
        {{"--headless", "--taps", missing}, "--taps " + missing + ": no such file"},
        {{"--headless", "--taps", dir}, "--taps " + dir + ": is a folder, not a file"},
        {{"--screenshot", dir}, "--screenshot " + dir + ": is a folder, not a file"},
        {{"--screenshot", missing + "/shot.png"},
         "--screenshot " + missing + "/shot.png: cannot be written (No such file or directory)"},
        {{"--autoplay", "--report", dir}, "--report " + dir + ": is a folder, not a file"},
        {{"--headless", "--prefs", dir},
         "--prefs " + dir + ": cannot keep the saves there: it is a folder, not a file"},
        {{"--headless", "--prefs", plain + "/prefs.sqlite"},
         "--prefs " + plain + "/prefs.sqlite: cannot keep the saves there: cannot create folder " + plain +
             ": Not a directory"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        // Parsed() expects these lines to parse, since nothing is wrong with their form. The
        // refusal has to come from Open, which looks at what is on the disk.
        EXPECT_EQ(app::GameSession::Open(Parsed(args), error), nullptr) << message;
        EXPECT_EQ(error, message);
    }
    // Checking whether a picture could be written under the absent folder must not create that
    // folder.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(Startup, WindowWithNoDisplaySaysSoAndExitsTwo) {
    // SDL_VIDEODRIVER is removed along with the display variables: a test machine may set it to a
    // driver that needs no display, and the window would then open after all.
    ScopedEnv driver("SDL_VIDEODRIVER", std::nullopt), display("DISPLAY", std::nullopt),
        wayland("WAYLAND_DISPLAY", std::nullopt);
    // The frame count is a safeguard: if a window does open, the run ends after 3 frames and the
    // test fails on the exit code instead of hanging.
    EXPECT_EQ(app::RunWindow(Parsed({"--prefs", prefs, "--assets", kFixtures, "--frames", "3"})), 2);
}

TEST_F(Startup, WindowStopsAfterItsFrames) {
    // SDL's offscreen driver makes a window without any display, so this also runs on a machine
    // that has none.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    EXPECT_EQ(app::RunWindow(Parsed({"--prefs", prefs, "--assets", kFixtures, "--frames", "3"})), 0);
}

// The taps of a file reach a bot's run as they reach any other.
TEST_F(Startup, TapsFromAFileFeedAnAutoplayRun) {
    std::string error;
    auto session = app::GameSession::Open(
        Parsed({"--autoplay", "--assets", kFixtures, "--scene", "Wander", "--taps", kFixtures + "/taps.json"}), error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->Start(error)) << error;
    std::vector<int> pressed;
    // Counted from 1, so a pressed list of {3} means the button went down in the third Step and in
    // no other of the five.
    for (int f = 1; f <= 5; ++f) {
        session->engine().Step();
        if (GetInput().GetMouseButtonDown(0)) pressed.push_back(f);
    }
    EXPECT_EQ(pressed, std::vector<int>{3});
}

// The report's count takes in the errors of the scene's own load and every one after,
// however many the log's memory copy has let go.
TEST_F(Startup, HandlerErrorsCountTheSceneLoadAndEveryFramePastTheLogsCap) {
    // Thousands of identical errors follow; the echo is off so that they do not flood the test's
    // output, and it comes back on after the run.
    Log::SetEcho(false);
    std::string error;
    auto session = app::GameSession::Open(Parsed({"--autoplay", "--assets", kFixtures, "--scene", "Faulty"}), error);
    ASSERT_TRUE(session) << error;
    ASSERT_TRUE(session->Start(error)) << error;
    // Start has loaded the scene but no frame has been stepped, so only the throw from Awake can
    // be in the count.
    EXPECT_EQ(session->HandlerErrors(), 1) << "the error as the scene wakes";
    // No attempt ever ends here, so the bot plays to its frame limit for each level.
    app::AutoplayResult r = app::PlayAttempts(session->engine(), 3, {}, session->HandlerErrorsAtOpen());
    Log::SetEcho(true);
    // One error from the load, then one per frame for three attempts that each run to the limit.
    // With a limit of 1000 frames, say, that would be 3001.
    EXPECT_EQ(r.handlerErrors, 1 + 3 * app::kAttemptFrameLimit);
    // Shows that the log really has dropped entries, so the exact total above cannot have been had
    // by counting the lines still in memory.
    EXPECT_LT(Log::Count("Error in "), 3 * app::kAttemptFrameLimit);
}

// Output to a full device is one message and exit 2, never a success: the picture, the
// frame statistics and the report alike.
TEST_F(Startup, OutputToAFullDeviceIsOneMessageAndExitTwo) {
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    const std::string shot = (folder / "shot.png").string();
    // On Linux /dev/full opens normally and fails each write with "No space left on device". The
    // error therefore appears only when the data is written out, which a check of the open alone
    // would miss.
    const std::vector<std::string> runs[] = {
        {"--screenshot", "/dev/full", "--frames", "3"},
        {"--screenshot", shot, "--frames", "3", "--stats", "/dev/full"},
    };
    for (const auto& args : runs) {
        std::vector<std::string> all = {"--prefs", prefs, "--assets", kFixtures, "--scene", "Wander"};
        all.insert(all.end(), args.begin(), args.end());
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = app::RunWindow(Parsed(all));
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << args[3];
        // The success line must not appear either: a run that prints it and then fails would still
        // mislead whoever reads the output.
        EXPECT_EQ(out.find("wrote /dev/full"), std::string::npos) << out;
        EXPECT_NE(err.find("/dev/full: cannot write: No space left on device"), std::string::npos) << err;
    }
    // The report is written directly, without playing a run first; its error has the same wording
    // as the other two outputs.
    app::AutoplayReport report(1);
    std::string error;
    EXPECT_FALSE(report.WriteTo("/dev/full", {}, 0, error));
    EXPECT_EQ(error, "/dev/full: cannot write: No space left on device");
}

// A value of 100,000 characters is cut in the message that quotes it.
TEST(CommandLine, LongValuesAreCutInMessages) {
    const std::string huge(100000, '7');
    // The long text arrives in two ways, as the value of a known option and as an argument
    // standing alone, and both messages must cut it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seed", huge}, std::vector<std::string>{huge}}) {
        app::Options o;
        std::string error;
        EXPECT_FALSE(app::ParseCommandLine(args, o, error));
        // The failure text is cut as well, so that a message quoting the value in full does not
        // fill the test log.
        EXPECT_LT(error.size(), 250u) << error.substr(0, 300);
        EXPECT_NE(error.find("... (100000 characters)"), std::string::npos) << error.substr(0, 300);
    }
}

// A picture of a level the run never plays is refused at the start, not waited for
// until the frame cap; so is a kill-test hook on a key the game does not store.
TEST_F(Startup, MomentsAndHooksTheRunCannotMeetAreRefused) {
    const std::string shot = (folder / "shot-{shot}.png").string();
    std::string error;
    auto session = app::GameSession::Open(
        Parsed({"--autoplay", "--bot", "perfect", "--levels", "2", "--screenshot", shot, "--shots-at", "0:10,7:10"}),
        error);
    // Open accepts these options; it is Start that refuses them. Two levels from level 0 are
    // levels 0 and 1, so the moment 0:10 can be met and 7:10 cannot. The message counts pictures
    // from 1, which makes 7:10 picture 2.
    ASSERT_TRUE(session) << error;
    EXPECT_FALSE(session->Start(error));
    EXPECT_EQ(error, "--shots-at: picture 2 is of level 7, which a run of 2 levels from level 0 of 20 never reaches");
    ScopedEnv hook("SLOWFIRE_STOP_AT_WRITE", "BossCounte:1");
    EXPECT_EQ(app::GameSession::Open(Parsed({"--autoplay"}), error), nullptr);
    EXPECT_EQ(error, "SLOWFIRE_STOP_AT_WRITE: \"BossCounte\" is not a key the game stores");
}

TEST(FrameTimeHistogram, GivesMedianPercentileAndMaximumWithinHalfAPercent) {
    app::FrameTimeHistogram h;
    // Added from largest to smallest, so a summary that relied on the order of arrival would give
    // wrong figures.
    for (int i = 100; i >= 1; --i) h.Add(i);
    app::FrameTimes t = h.Summary();
    // With the even count of 100 values the median is the upper of the middle two, 51 rather than
    // 50.5. The tolerance is about 0.26 here and 0.5 for the 99, so a neighbouring whole number
    // does not pass.
    EXPECT_NEAR(t.median, 51, 51 * 0.005);
    EXPECT_NEAR(t.p99, 99, 99 * 0.005);
    // The maximum is compared exactly; the half percent of leeway is for the median and the
    // percentile only.
    EXPECT_EQ(t.max, 100);
    app::FrameTimeHistogram spread;
    // Zero, a tiny time and a huge one must all be counted, and the huge one must come back
    // unclamped.
    for (double ms : {0.0, 0.0004, 2.5, 1e9}) spread.Add(ms);
    EXPECT_EQ(spread.Summary().max, 1e9);
    EXPECT_EQ(spread.count(), 4u);
    // With no frames added the median is 0, so a run without frames still has a defined summary.
    EXPECT_EQ(app::FrameTimeHistogram().Summary().median, 0);
}

}  // namespace
}  // namespace sf

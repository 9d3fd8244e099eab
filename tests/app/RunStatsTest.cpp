// --stats: what a screenshot run reports about its frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Window.h"
#include "platform/TempFolder.h"

namespace sf {
namespace {

// Plays five frames of GameScene as a screenshot run, through the same option parser and window
// runner the game uses, then reads the statistics file back as JSON. Only the scene name and the
// frame count have exact expected values. Times, memory and drawing counts depend on the machine
// and the content, so they get loose lower bounds or are compared with one another.
TEST(RunStats, ScreenshotRunReportsItsFrames) {
    app::Options o;
    std::string error;
    // A folder of its own: parallel runs of the suite must not share these files.
    test::TempFolder folder;
    std::string stats = (folder / "stats.json").string();
    std::string shot = (folder / "stats.png").string();
    std::string prefs = (folder / "prefs.sqlite").string();
    ASSERT_TRUE(app::ParseCommandLine({"--screenshot", shot, "--frames", "5", "--size", "180x320", "--stats", stats,
                                       "--prefs", prefs, "--scene", "GameScene"},
                                      o, error))
        << error;
    ASSERT_EQ(app::RunWindow(o), 0);
    std::ifstream in(stats);
    ASSERT_TRUE(in) << "no stats file";
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "GameScene");
    EXPECT_EQ(j["frames"], 5);
    EXPECT_GT(j["start_to_first_frame_ms"].get<double>(), 0);
    EXPECT_GT(j["peak_memory_mb"].get<double>(), 1);
    EXPECT_GE(j["frame_ms_gpu_finished"]["median"].get<double>(), j["frame_ms_cpu"]["median"].get<double>())
        << "a finished frame includes its CPU part";
    EXPECT_GT(j["draw_calls"]["median"].get<double>(), 0) << "the level is drawn";
    EXPECT_GT(j["triangles"]["median"].get<double>(), 100);
    // Each pass reports its share, timed with the GPU finished.
    const nlohmann::json& opaque = j["passes"]["opaque"];
    EXPECT_GT(opaque["triangles"]["median"].get<double>(), 100);
    EXPECT_GT(opaque["ms_gpu_finished"]["median"].get<double>(), 0);
    EXPECT_GT(j["passes"]["interface"]["draw_calls"]["median"].get<double>(), 0);
    // The opaque pass is part of the frame, so in the frame where it peaks the whole frame has at
    // least as many draw calls. The two maxima keep this order even when they come from different
    // frames.
    EXPECT_LE(opaque["draw_calls"]["max"].get<double>(), j["draw_calls"]["max"].get<double>());
    std::remove(stats.c_str());
    std::remove(shot.c_str());
    std::remove(prefs.c_str());
}

}  // namespace
}  // namespace sf

#pragma once
// The command line of `slowfire`. Parsing is strict: an unknown option, a missing or
// malformed value, or options that cannot go together is an error that names the
// option, and the program exits with 2.
//
// Every option is one row of a table (CommandLine.cpp) that gives its value, its help
// line and the kinds of run it applies to; the usage text and the checks of which
// options combine are read from that table, so a new option is one new row.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sf::app {

// What kind of run the options ask for. The first of --validate, --autoplay,
// --headless and --screenshot that is given decides, in that order; none gives the
// game window.
enum class RunMode { Window, Screenshot, Headless, Autoplay, Validate };

// A picture taken during a bot run, in the first attempt at level `level` (list
// index): at frame `frame` after the level is built, or, when `slowMotion` is set,
// `after` frames into the level's `slowMotion`-th slow motion (1 = the first), or
// `after` frames past its end when `slowMotionEnd` is set, or `after` frames past the
// level's end (won, lost or died: the result screens) when `result` is set.
struct ShotMoment {
    int level = 0;
    int frame = 0;
    int slowMotion = 0;
    bool slowMotionEnd = false;
    bool result = false;
    int after = 0;
};

struct Options {
    RunMode mode = RunMode::Window;
    bool headless = false;
    bool validate = false;
    bool autoplay = false;
    bool help = false;
    std::string scene;  // empty: the first scene of the build list (autoplay: "GameScene")
    int frames = -1;    // -1: run until the window closes (headless: 600)
    unsigned seed = 1;
    int levels = 12;                  // autoplay: level attempts
    std::string reportPath;           // autoplay: JSON report
    std::string prefsPath;            // empty: the user's data folder (autoplay: memory)
    std::string screenshotPath;       // render offscreen and write a PNG
    std::string tapsPath;             // scripted taps (JSON)
    std::string statsPath;            // window and screenshot runs: what the frames cost (JSON)
    bool perfectBot = false;          // autoplay: the perfect bot instead of the human-like one
    std::string bot = "human";        // autoplay: human, perfect, never (taps) or centre (taps it every 0.3 s)
    int reactionMs = 300;             // autoplay: the human-like bot's reaction time
    float aimErrorPx = 6;             // autoplay: the human-like bot's aim error
    int startLevel = -1;              // start at this level list index (-1: where the save is)
    std::vector<ShotMoment> shotsAt;  // autoplay with --screenshot: pictures at these moments
    std::string assetsRoot;           // empty: the source tree's assets/
    int width = 540;
    int height = 960;
};

// The file of picture `index` (from 0) of a --shots-at list: {level} and {shot} in
// `pattern` become the shot's level index and its number from 1.
std::string ShotFileName(const std::string& pattern, const ShotMoment& shot, size_t index);

// A value as a message shows it: a long one (a path, an option's value) is cut to its
// first kMessageValueChars characters, with its length said, so a mistake of 100,000
// characters is one readable line.
constexpr size_t kMessageValueChars = 100;
std::string CutForMessage(std::string_view text);

// Fills `out`; on error returns false with a message naming the option.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
const std::string& UsageText();

}  // namespace sf::app

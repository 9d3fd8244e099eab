#pragma once
// The command line of `slowfire`. Parsing is strict: an unknown option, a missing or
// malformed value is an error that names the option, and the program exits with 2.
#include <optional>
#include <string>
#include <vector>

namespace sf::app {

struct Options {
    bool headless = false;
    bool validate = false;
    bool autoplay = false;
    bool help = false;
    std::string scene;           // empty: the first scene of the build list
    int frames = -1;             // -1: run until the window closes (headless: 600)
    unsigned seed = 1;
    int levels = 12;             // autoplay: level attempts
    std::string reportPath;      // autoplay: JSON report
    std::string prefsPath;       // empty: the user's data folder
    std::string screenshotPath;  // render offscreen and write a PNG
    std::string tapsPath;        // headless: scripted taps (JSON)
    std::string statsPath;       // window and screenshot runs: what the frames cost (JSON)
    std::string assetsRoot;      // empty: the source tree's assets/
    int width = 540;
    int height = 960;
};

// Fills `out`; on error returns false with a message naming the option.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
const char* UsageText();

}  // namespace sf::app

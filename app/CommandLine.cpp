#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace sf::app {

namespace {

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

}  // namespace

const char* UsageText() {
    return "usage: slowfire [options]\n"
           "  (no options)            open the game window at the first scene\n"
           "  --scene NAME            start at the named scene of the build list\n"
           "  --headless              run with no window and no sound, 1/60 s a frame\n"
           "  --frames N              stop after N frames\n"
           "  --seed S                seed of the random numbers (same seed, same run)\n"
           "  --taps FILE             headless: scripted taps [{\"frame\":30,\"x\":270,\"y\":480}]\n"
           "  --autoplay              headless: a bot plays the levels (with --screenshot: in the picture)\n"
           "  --levels N              autoplay: how many level attempts (default 12)\n"
           "  --report FILE           autoplay: write a JSON report\n"
           "  --screenshot FILE       render offscreen and write a PNG after the frames\n"
           "  --stats FILE            window or screenshot: write frame times, draw calls, start-up\n"
           "                          time and peak memory as JSON at the end\n"
           "  --prefs PATH            the preference store file (default: the user's data folder)\n"
           "  --assets DIR            the content folder (default: the source tree's assets/)\n"
           "  --size WxH              window or screenshot size in pixels (default 540x960)\n"
           "  --validate              check every content file and exit (0 clean, 2 errors)\n"
           "  --help                  this text\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    using Handler = std::function<bool(const std::string&)>;
    auto integer = [&](int& field, long long min, long long max) {
        return Handler([&field, min, max](const std::string& v) {
            long long x;
            if (!ParseInt(v, min, max, x)) return false;
            field = int(x);
            return true;
        });
    };
    auto text = [](std::string& field) {
        return Handler([&field](const std::string& v) {
            if (v.empty()) return false;
            field = v;
            return true;
        });
    };
    std::map<std::string, Handler> valued = {
        {"--scene", text(o.scene)},
        {"--frames", integer(o.frames, 0, 100000000)},
        {"--levels", integer(o.levels, 1, 100000)},
        {"--report", text(o.reportPath)},
        {"--prefs", text(o.prefsPath)},
        {"--screenshot", text(o.screenshotPath)},
        {"--taps", text(o.tapsPath)},
        {"--stats", text(o.statsPath)},
        {"--assets", text(o.assetsRoot)},
        {"--seed", [&](const std::string& v) {
             long long x;
             if (!ParseInt(v, 0, 4294967295LL, x)) return false;
             o.seed = unsigned(x);
             return true;
         }},
        {"--size", [&](const std::string& v) {
             auto x = v.find('x');
             long long w, h;
             if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, w) ||
                 !ParseInt(v.substr(x + 1), 64, 8192, h))
                 return false;
             o.width = int(w);
             o.height = int(h);
             return true;
         }},
    };
    std::map<std::string, bool*> flags = {
        {"--headless", &o.headless}, {"--validate", &o.validate}, {"--autoplay", &o.autoplay}, {"--help", &o.help}};

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (auto f = flags.find(a); f != flags.end()) {
            *f->second = true;
            continue;
        }
        auto h = valued.find(a);
        if (h == valued.end()) {
            error = "unknown option \"" + a + "\" (see --help)";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        if (!h->second(args[++i])) {
            error = a + ": bad value \"" + args[i] + "\"";
            return false;
        }
    }
    // With a screenshot the bot plays in the offscreen window, so the picture shows it.
    if (o.autoplay && o.screenshotPath.empty()) o.headless = true;
    if ((o.autoplay || !o.reportPath.empty()) && !o.autoplay) {
        error = "--report needs --autoplay";
        return false;
    }
    if (!o.statsPath.empty() && o.headless) {
        error = "--stats needs a window or --screenshot (headless runs draw nothing)";
        return false;
    }
    return true;
}

}  // namespace sf::app

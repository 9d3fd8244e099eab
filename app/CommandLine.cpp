#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace sf::app {

namespace {

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& text, double min, double max, double& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

// "L:F", "L:sN", "L:sN+K", "L:eN" or "L:eN+K", separated by commas.
bool ParseShots(const std::string& text, std::vector<ShotMoment>& out) {
    std::vector<ShotMoment> shots;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        const std::string item = text.substr(start, comma - start);
        const size_t colon = item.find(':');
        if (colon == std::string::npos) return false;
        ShotMoment m;
        long long v;
        if (!ParseInt(item.substr(0, colon), 0, 100000, v)) return false;
        m.level = int(v);
        std::string when = item.substr(colon + 1);
        if (!when.empty() && (when[0] == 's' || when[0] == 'e')) {
            m.slowMotionEnd = when[0] == 'e';
            const size_t plus = when.find('+');
            if (!ParseInt(when.substr(1, plus == std::string::npos ? std::string::npos : plus - 1), 1, 100000, v))
                return false;
            m.slowMotion = int(v);
            if (plus != std::string::npos) {
                if (!ParseInt(when.substr(plus + 1), 0, 100000, v)) return false;
                m.after = int(v);
            }
        } else {
            if (!ParseInt(when, 0, 100000000, v)) return false;
            m.frame = int(v);
        }
        shots.push_back(m);
        start = comma + 1;
    }
    out = std::move(shots);
    return !out.empty();
}

}  // namespace

std::string ShotFileName(const std::string& pattern, const ShotMoment& shot, size_t index) {
    std::string path = pattern;
    auto put = [&path](const std::string& key, size_t value) {
        for (size_t at; (at = path.find(key)) != std::string::npos;) path.replace(at, key.size(), std::to_string(value));
    };
    put("{level}", size_t(shot.level));
    put("{shot}", index + 1);
    return path;
}

const char* UsageText() {
    return "usage: slowfire [options]\n"
           "  (no options)            open the game window at the first scene\n"
           "  --scene NAME            start at the named scene of the build list\n"
           "  --headless              run with no window and no sound, 1/60 s a frame\n"
           "  --frames N              stop after N frames\n"
           "  --seed S                seed of the random numbers (same seed, same run)\n"
           "  --taps FILE             headless: scripted taps [{\"frame\":30,\"x\":270,\"y\":480}]\n"
           "  --autoplay              headless: a bot plays the levels (with --screenshot: in the picture)\n"
           "  --bot human|perfect     autoplay: a human-like bot (default) or one that never misses\n"
           "  --reaction-ms MS        autoplay: the human-like bot's reaction time (default 300)\n"
           "  --aim-error-px PX       autoplay: how far its taps stray from the target (default 6)\n"
           "  --levels N              autoplay: how many level attempts (default 12)\n"
           "  --report FILE           autoplay: write a JSON report\n"
           "  --start-level I         start at level list index I (0 = the first), as a player\n"
           "                          who got there: earlier bosses beaten, their weapons unlocked\n"
           "  --screenshot FILE       render offscreen and write a PNG after the frames\n"
           "  --shots-at L:F,L:sN+K   autoplay with --screenshot: pictures in the first attempt at\n"
           "                          level L, at frame F, K frames into its N-th slow motion (sN+K)\n"
           "                          or K frames past that slow motion's end (eN+K);\n"
           "                          {level} and {shot} in FILE become the level and the shot's number\n"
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
        {"--assets", text(o.assetsRoot)},
        {"--reaction-ms", integer(o.reactionMs, 0, 60000)},
        {"--start-level", integer(o.startLevel, 0, 100000)},
        {"--aim-error-px", [&](const std::string& v) {
             double x;
             if (!ParseFloat(v, 0, 10000, x)) return false;
             o.aimErrorPx = float(x);
             return true;
         }},
        {"--bot", [&](const std::string& v) {
             if (v != "human" && v != "perfect") return false;
             o.perfectBot = v == "perfect";
             return true;
         }},
        {"--shots-at", [&](const std::string& v) { return ParseShots(v, o.shotsAt); }},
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

    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        given.insert(a);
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
    for (const char* botOption : {"--bot", "--reaction-ms", "--aim-error-px", "--shots-at"})
        if (given.count(botOption) && !o.autoplay) {
            error = std::string(botOption) + " needs --autoplay";
            return false;
        }
    // A bot playing for pictures keeps no attempts: the report comes from a headless run.
    if (o.autoplay && !o.screenshotPath.empty() && !o.reportPath.empty()) {
        error = "--report is written by a headless bot run, not with --screenshot";
        return false;
    }
    if (!o.shotsAt.empty()) {
        if (o.screenshotPath.empty()) {
            error = "--shots-at needs --screenshot";
            return false;
        }
        std::map<std::string, size_t> files;
        for (size_t i = 0; i < o.shotsAt.size(); ++i) {
            auto [at, fresh] = files.emplace(ShotFileName(o.screenshotPath, o.shotsAt[i], i), i);
            if (fresh) continue;
            error = "--shots-at: pictures " + std::to_string(at->second + 1) + " and " + std::to_string(i + 1) +
                    " would both be " + at->first + " (put {shot} or {level} in the --screenshot name)";
            return false;
        }
    }
    return true;
}

}  // namespace sf::app

/*
 * Turns the argument list into Options in two passes. The first looks each argument up in the
 * option table and lets that row's reader check and store the value. The second picks the kind of
 * run from the options given and rejects those that do not fit it, then applies the few rules that
 * depend on two or three options together. The order matters, because the later checks rely on the
 * mode being set and on unset fields still holding their defaults. The usage text is printed from
 * the same rows.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

namespace sf::app {

namespace {

// The whole text must be one number in range: from_chars skips no spaces and takes no plus sign,
// and stopping short of the end is a failure, so "", " 12", "+12" and "12x" are all refused. A
// number too large for long long comes back as an error code. `out` is written only on success.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

bool ParseFloat(const std::string& text, double min, double max, double& out) {
    // strtod would skip leading spaces, and on an empty text it stops at the start, which is also
    // the end, so "" would pass as 0. Both are refused here first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The isfinite test is needed for "nan", which strtod accepts and which would slip through
    // both range comparisons, since they are false for it.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

// "L:F", "L:sN", "L:sN+K", "L:eN", "L:eN+K", "L:r" or "L:r+K", separated by commas.
bool ParseShots(const std::string& text, std::vector<ShotMoment>& out) {
    // The list is built aside and moved out at the end, so a bad item leaves `out` as it was.
    std::vector<ShotMoment> shots;
    size_t start = 0;
    // The test is <= so that a trailing comma yields one last empty item, which has no colon and
    // fails. An empty text fails the same way. After the real last item, start is size + 1 and the
    // loop ends.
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
        // "r" alone leaves `after` at 0, and "r+30" reads "30" from position 2. "r+" fails, as its
        // number is empty.
        if (when == "r" || when.rfind("r+", 0) == 0) {
            m.result = true;
            if (when.size() > 1) {
                if (!ParseInt(when.substr(2), 0, 100000, v)) return false;
                m.after = int(v);
            }
        } else if (!when.empty() && (when[0] == 's' || when[0] == 'e')) {
            m.slowMotionEnd = when[0] == 'e';
            const size_t plus = when.find('+');
            // For "s2+15" the plus is at 2, so one character from position 1 gives the number 2,
            // and the rest gives `after` = 15. The number starts at 1 because 0 in slowMotion
            // means that none is asked for.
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

// The kinds of run an option applies to, as a set of bits.
using Modes = unsigned;
// One bit for each mode, by its place in the enum: Window is 1, Screenshot 2, Headless 4, Autoplay
// 8 and Validate 16.
constexpr Modes Bit(RunMode m) { return 1u << unsigned(m); }
constexpr Modes kWindow = Bit(RunMode::Window), kScreenshot = Bit(RunMode::Screenshot),
                kHeadless = Bit(RunMode::Headless), kAutoplay = Bit(RunMode::Autoplay),
                kValidate = Bit(RunMode::Validate);
constexpr Modes kRuns = kWindow | kScreenshot | kHeadless | kAutoplay;
constexpr Modes kAll = kRuns | kValidate;

// Reads an option's value into the options; false when the value is malformed.
using Reader = std::function<bool(const std::string& value, Options& o)>;

// A row's `value` also steers the parser: when it is null, the next argument is left alone. `sets`
// stays empty for options that only adjust a run, and ChooseMode passes over those.
struct OptionRow {
    const char* name;
    const char* value;  // nullptr: a flag without a value
    const char* help;
    Modes modes;                                 // the runs it applies to
    Reader read;                                 // for a flag, called with ""
    std::optional<RunMode> sets = std::nullopt;  // the run this option asks for
};

// The reader outlives this call, so it captures the field pointer and limits by copy. The limits
// must fit an int, or the cast would change the number.
Reader Integer(int Options::*field, long long min, long long max) {
    return [=](const std::string& v, Options& o) {
        long long x;
        if (!ParseInt(v, min, max, x)) return false;
        o.*field = int(x);
        return true;
    };
}

Reader Text(std::string Options::*field) {
    return [=](const std::string& v, Options& o) {
        // An empty text is refused because later checks take an empty field to mean that the
        // option was not given.
        if (v.empty()) return false;
        o.*field = v;
        return true;
    };
}

Reader Flag(bool Options::*field) {
    return [=](const std::string&, Options& o) {
        o.*field = true;
        return true;
    };
}

bool ReadSeed(const std::string& v, Options& o) {
    long long x;
    // Read as long long because the upper limit, the largest 32-bit unsigned value, does not fit
    // an int.
    if (!ParseInt(v, 0, 4294967295LL, x)) return false;
    o.seed = unsigned(x);
    return true;
}

bool ReadSize(const std::string& v, Options& o) {
    // Splits at the first "x", so "540x960" gives 540 and 960, while a second "x" lands in the
    // height and fails there. Neither field changes unless both numbers pass.
    auto x = v.find('x');
    long long w, h;
    if (x == std::string::npos || !ParseInt(v.substr(0, x), 64, 8192, w) || !ParseInt(v.substr(x + 1), 64, 8192, h))
        return false;
    o.width = int(w);
    o.height = int(h);
    return true;
}

bool ReadBot(const std::string& v, Options& o) {
    if (v != "human" && v != "perfect" && v != "never" && v != "centre") return false;
    o.bot = v;
    // Set on every call, not just for "perfect", so a later --bot human also clears the flag left
    // by an earlier --bot perfect.
    o.perfectBot = v == "perfect";
    return true;
}

bool ReadAimError(const std::string& v, Options& o) {
    double x;
    if (!ParseFloat(v, 0, 10000, x)) return false;
    o.aimErrorPx = float(x);
    return true;
}

bool ReadShots(const std::string& v, Options& o) { return ParseShots(v, o.shotsAt); }

const std::vector<OptionRow>& Table() {
    // Built on first use and never changed afterwards, so the row pointers that Find hands out
    // stay valid. The order of the rows is the order of the help text.
    static const std::vector<OptionRow> rows = {
        {"--scene", "NAME", "start at the named scene of the build list", kRuns, Text(&Options::scene)},
        {"--headless", nullptr, "run with no window and no sound, 1/60 s a frame", kHeadless | kAutoplay,
         Flag(&Options::headless), RunMode::Headless},
        {"--frames", "N", "stop after N frames (autoplay: with --screenshot, the frame of the picture)",
         kWindow | kScreenshot | kHeadless | kAutoplay, Integer(&Options::frames, 0, 100000000)},
        {"--seed", "S", "seed of the random numbers (same seed, same run)", kRuns, ReadSeed},
        {"--taps", "FILE",
         "scripted taps [{\"frame\":30,\"x\":270,\"y\":480}] (pixels from the bottom left), with or without the bot",
         kRuns, Text(&Options::tapsPath)},
        {"--autoplay", nullptr, "headless: a bot plays the levels (with --screenshot: in the picture)", kAutoplay,
         Flag(&Options::autoplay), RunMode::Autoplay},
        {"--levels", "N", "autoplay: how many level attempts (default 12)", kAutoplay,
         Integer(&Options::levels, 1, 100000)},
        {"--report", "FILE", "autoplay: write a JSON report (kept up to date after every attempt)", kAutoplay,
         Text(&Options::reportPath)},
        {"--screenshot", "FILE", "render offscreen and write a PNG after the frames", kScreenshot | kAutoplay,
         Text(&Options::screenshotPath), RunMode::Screenshot},
        {"--stats", "FILE",
         "window or screenshot (also of a bot run): frame times, draw calls, triangles and time "
         "per pass, start-up time and peak memory (JSON)",
         kWindow | kScreenshot | kAutoplay, Text(&Options::statsPath)},
        {"--prefs", "PATH", "the preference store file (default: the user's data folder)", kRuns,
         Text(&Options::prefsPath)},
        {"--assets", "DIR", "the content folder (default: the source tree's assets/)", kAll,
         Text(&Options::assetsRoot)},
        {"--size", "WxH", "window or screenshot size in pixels (default 540x960)", kRuns, ReadSize},
        {"--bot", "human|perfect|never|centre",
         "autoplay: a human-like bot (default), one that never misses, one that never taps, or one that taps the "
         "screen's middle every 0.3 s",
         kAutoplay, ReadBot},
        {"--reaction-ms", "MS", "autoplay: the human-like bot's reaction time (default 300)", kAutoplay,
         Integer(&Options::reactionMs, 0, 60000)},
        {"--aim-error-px", "PX", "autoplay: how far its taps stray from the target (default 6)", kAutoplay,
         ReadAimError},
        {"--start-level", "I", "start at level list index I (0 = the first), as a player who got there", kRuns,
         Integer(&Options::startLevel, 0, 100000)},
        {"--shots-at", "L:F,L:sN+K",
         "autoplay with --screenshot: pictures at level L, frame F, K frames into its "
         "N-th slow motion (sN+K), past its end (eN+K) or past the level's end (r+K); {level} and {shot} in FILE "
         "name them",
         kAutoplay, ReadShots},
        {"--validate", nullptr, "check every content file and exit (0 clean, 2 errors)", kValidate,
         Flag(&Options::validate), RunMode::Validate},
        {"--help", nullptr, "this text", kAll, Flag(&Options::help)},
    };
    return rows;
}

const OptionRow* Find(const std::string& name) {
    for (const OptionRow& row : Table())
        if (name == row.name) return &row;
    return nullptr;
}

// The first mode-setting option given, in the order of precedence.
RunMode ChooseMode(const std::vector<const OptionRow*>& given, std::string& setBy) {
    // The modes form the outer loop, so precedence decides and not the order typed: "--screenshot
    // a.png --autoplay" is an Autoplay run. For a window run setBy is left as it came.
    for (RunMode m : {RunMode::Validate, RunMode::Autoplay, RunMode::Headless, RunMode::Screenshot})
        for (const OptionRow* row : given)
            if (row->sets == m) {
                setBy = row->name;
                return m;
            }
    return RunMode::Window;
}

// The one option that asks for the only run `modes` allows, if there is one.
const char* OnlyModeOption(Modes modes) {
    // The whole mask must equal one bit. --levels allows Autoplay alone and so leads to
    // "--autoplay"; --scene allows four modes and matches no row, which gives null.
    for (const OptionRow& row : Table())
        if (row.sets && Bit(*row.sets) == modes) return row.name;
    return nullptr;
}

bool CheckCombination(const std::vector<const OptionRow*>& given, Options& o, std::string& error) {
    std::string setBy;
    o.mode = ChooseMode(given, setBy);
    for (const OptionRow* row : given) {
        if (row->modes & Bit(o.mode)) continue;
        const char* needs = OnlyModeOption(row->modes);
        // Without the test of row->sets, --autoplay next to --validate would report that
        // "--autoplay needs --autoplay". In a window run setBy is empty, but the rows that can
        // fail there set no mode and allow Autoplay alone, so they take the first message.
        if (needs && !row->sets)
            error = std::string(row->name) + " needs " + needs;
        else
            error = std::string(row->name) + " cannot be used with " + setBy;
        return false;
    }
    return true;
}

// Checks that the table cannot express: pictures of a bot run.
bool CheckShots(Options& o, std::string& error) {
    // A bot playing for pictures keeps no attempts: the report comes from a headless run.
    if (o.autoplay && !o.screenshotPath.empty() && !o.reportPath.empty()) {
        error = "--report is written by a headless bot run, not with --screenshot";
        return false;
    }
    if (o.shotsAt.empty()) return true;
    if (o.screenshotPath.empty()) {
        error = "--shots-at needs --screenshot";
        return false;
    }
    // Maps each finished file name to the first picture that uses it. Names are compared after
    // substitution because even a pattern with both keys can clash: with "{level}{shot}", level 1
    // shot 12 and level 11 shot 2 both give 112.
    std::map<std::string, size_t> files;
    for (size_t i = 0; i < o.shotsAt.size(); ++i) {
        auto [at, fresh] = files.emplace(ShotFileName(o.screenshotPath, o.shotsAt[i], i), i);
        if (fresh) continue;
        error = "--shots-at: pictures " + std::to_string(at->second + 1) + " and " + std::to_string(i + 1) +
                " would both be " + CutForMessage(at->first) + " (put {shot} or {level} in the --screenshot name)";
        return false;
    }
    return true;
}

}  // namespace

std::string CutForMessage(std::string_view text) {
    if (text.size() <= kMessageValueChars) return std::string(text);
    return std::string(text.substr(0, kMessageValueChars)) + "... (" + std::to_string(text.size()) + " characters)";
}

std::string ShotFileName(const std::string& pattern, const ShotMoment& shot, size_t index) {
    std::string path = pattern;
    // Replaces every occurrence, searching from the start each time. The loop ends because the
    // keys hold no digits, so an inserted number cannot form a new one. "l{level}_{shot}.png" with
    // level 3 and index 0 becomes "l3_1.png".
    auto put = [&path](const std::string& key, size_t value) {
        for (size_t at; (at = path.find(key)) != std::string::npos;)
            path.replace(at, key.size(), std::to_string(value));
    };
    put("{level}", size_t(shot.level));
    put("{shot}", index + 1);
    return path;
}

const std::string& UsageText() {
    static const std::string text = [] {
        std::string t =
            "usage: slowfire [options]\n  (no options)            open the game window at the first scene\n";
        for (const OptionRow& row : Table()) {
            std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
            // Pads the left part to 26 columns so the help texts line up; a longer one still gets
            // one space before its text.
            left.resize(std::max<size_t>(left.size() + 1, 26), ' ');
            t += left + row.help + "\n";
        }
        return t;
    }();
    return text;
}

// Readers run in the order typed, so when an option is repeated the last value stands. On failure
// `o` may already hold the values read before the bad one.
bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    std::vector<const OptionRow*> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRow* row = Find(a);
        if (!row) {
            error = "unknown option \"" + CutForMessage(a) + "\" (see --help)";
            return false;
        }
        std::string value;
        if (row->value) {
            // The next argument is taken as the value whatever it looks like, even if it starts
            // with dashes.
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (!row->read(value, o)) {
            error = a + ": bad value \"" + CutForMessage(value) + "\"";
            return false;
        }
        given.push_back(row);
    }
    // Help skips the checks on combinations, so it works beside any options that parse; the mode
    // then keeps its default.
    if (o.help) return true;
    if (!CheckCombination(given, o, error)) return false;
    // With a screenshot the bot plays in the offscreen window, so the picture shows it;
    // without one the frame count has no meaning for the bot, which plays whole levels.
    if (o.mode == RunMode::Autoplay && o.screenshotPath.empty() && o.frames >= 0) {
        error = "--frames cannot be used with --autoplay (without --screenshot)";
        return false;
    }
    // A headless bot run draws nothing to measure.
    if (o.mode == RunMode::Autoplay && o.screenshotPath.empty() && !o.statsPath.empty()) {
        error = "--stats needs --screenshot with --autoplay";
        return false;
    }
    // Must follow CheckCombination, which has already refused --shots-at outside a bot run, so
    // only the file names remain to be checked.
    if (!CheckShots(o, error)) return false;
    if (o.mode == RunMode::Autoplay && o.screenshotPath.empty()) o.headless = true;
    return true;
}

}  // namespace sf::app

/*
 * Turns calls on level handles into reports kept in a bounded list and, once a path is set,
 * appended to a text file. A handle passes its event name and level to Record, which holds the
 * mutex while it stores the event and writes its line. The first report after SetLogPath opens the
 * file; a failed open or write sets fileFailed, which stops further tries until the next
 * SetLogPath. Append, EnsureFileOpen and CloseFile take no lock themselves: the mutex is not
 * recursive, and Record and SetLogPath already hold it when they call in.
 */
#include "platform/Analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/DataFolder.h"
#include "platform/Log.h"

namespace sf {

namespace {

constexpr size_t kMaxKeptEvents = 10000;

std::string UtcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The remainder is the part below a second: 1234567 ms gives 567, and 7 is padded to .007Z.
    int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", millis);
    return text;
}

// Level names come from code, but one with a quote or a newline must still leave the
// log one line per report.
std::string Quoted(const std::string& name) {
    std::string out = "\"";
    // Bytes are read unsigned so that UTF-8 bytes from 0x80 up pass through instead of comparing
    // below 0x20; a newline comes out as \x0a.
    for (unsigned char c : name) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace

class Analytics::Level final : public ILevel {
public:
    Level(Analytics& service_, std::string level_, bool byName_)
            : service(service_), level(std::move(level_)), byName(byName_) {}
    void ProgressionStart() override { Report("ProgressionStart"); }
    void ProgressionComplete() override { Report("ProgressionComplete"); }
    void ProgressionFailed() override { Report("ProgressionFailed"); }

private:
    void Report(const char* event) { service.Record({event, level, byName}); }

    Analytics& service;
    std::string level;
    bool byName = false;
};

Analytics& Analytics::Instance() {
    static Analytics service;
    return service;
}

Analytics::Analytics() = default;
Analytics::~Analytics() { CloseFile(); }

ILevel* Analytics::GetLevel(int levelNumber) { return Handle(std::to_string(levelNumber), false); }

ILevel* Analytics::GetLevel(const std::string& levelName) { return Handle(levelName, true); }

ILevel* Analytics::Handle(const std::string& level, bool byName) {
    std::lock_guard lock(mutex);
    // byName is part of the key, so GetLevel(3) and GetLevel("3") get separate handles.
    auto& slot = levels[{byName, level}];
    if (!slot) slot = std::make_unique<Level>(*this, level, byName);
    return slot.get();
}

void Analytics::SetLogPath(const std::string& path) {
    std::lock_guard lock(mutex);
    CloseFile();
    logPath = path;
    fileFailed = false;
}

std::string Analytics::LogPath() const {
    std::lock_guard lock(mutex);
    return logPath;
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(mutex);
    return events;
}

void Analytics::ClearEvents() {
    std::lock_guard lock(mutex);
    events.clear();
}

void Analytics::Record(const AnalyticsEvent& event) {
    std::lock_guard lock(mutex);
    // At 10000 events the oldest 5000 go at once, leaving 5001 after the push, so the costly shift
    // happens once per 5000 reports.
    if (events.size() >= kMaxKeptEvents) events.erase(events.begin(), events.begin() + kMaxKeptEvents / 2);
    events.push_back(event);
    Append(event);
}

void Analytics::Append(const AnalyticsEvent& event) {
    if (!EnsureFileOpen()) return;
    std::string line =
        UtcTimestamp() + " " + event.event + " level=" + (event.byName ? Quoted(event.level) : event.level) + "\n";
    // Flushed at once so a report survives the game being killed right after it.
    if (std::fputs(line.c_str(), file) >= 0 && std::fflush(file) == 0) return;
    Log::Write("analytics: cannot append to " + logPath + ": " + std::strerror(errno) +
               "; reports are kept in memory only");
    // Closed after the message is built, because fclose may change errno.
    CloseFile();
    fileFailed = true;
}

bool Analytics::EnsureFileOpen() {
    if (file) return true;
    if (logPath.empty() || fileFailed) return false;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(logPath).parent_path();
    // The error code is tested, not the result, which is also false for a folder that already
    // exists.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    file = ec ? nullptr : std::fopen(logPath.c_str(), "a");
    if (file) return true;
    std::string why = ec ? "cannot create folder " + folder.string() + ": " + ec.message() : std::strerror(errno);
    Log::Write("analytics: cannot open " + logPath + ": " + why + "; reports are kept in memory only");
    fileFailed = true;
    return false;
}

void Analytics::CloseFile() {
    if (file) std::fclose(file);
    // Cleared so that a later report can open the file again and a second close does nothing.
    file = nullptr;
}

std::string DefaultAnalyticsPath() { return (DefaultDataFolder() / "analytics.log").string(); }

}  // namespace sf

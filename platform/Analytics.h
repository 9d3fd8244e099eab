#pragma once
// The analytics service: the game reports a level started, completed or failed on a
// level handle, and the service appends one line per report (UTC time, event, level)
// to a local event log beside the saves. Every report is also kept in memory so tests
// can read what was reported. A report is a single buffered append and flush, cheap
// enough for the frame thread.
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sf {

// A level as the analytics service knows it; reports on it may come in any order and
// any number of times.
class ILevel {
public:
    virtual ~ILevel() = default;
    virtual void ProgressionStart() = 0;
    virtual void ProgressionComplete() = 0;
    virtual void ProgressionFailed() = 0;
};

// One report as the service recorded it.
struct AnalyticsEvent {
    std::string event;    // "ProgressionStart", "ProgressionComplete" or "ProgressionFailed"
    std::string level;    // "3" for GetLevel(3), "boss_level" for GetLevel("boss_level")
    bool byName = false;  // which of the two GetLevel calls gave the handle
    bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
public:
    // The one service, ready from first use. It writes no file until the app names one
    // with SetLogPath (normally DefaultAnalyticsPath(), or beside a --prefs file).
    static Analytics& Instance();

    // Handles are owned by the service and stay valid for the whole run; asking for
    // the same level twice gives the same handle. Never null.
    ILevel* GetLevel(int levelNumber);
    ILevel* GetLevel(const std::string& levelName);

    // Where reports are appended from now on, creating missing folders; "" keeps them in
    // memory only. A file that cannot be opened or written is logged once.
    void SetLogPath(const std::string& path);
    std::string LogPath() const;

    // Reports since the last ClearEvents(), oldest first (the latest 10000 at most).
    std::vector<AnalyticsEvent> Events() const;
    void ClearEvents();

    Analytics();
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

private:
    class Level;

    ILevel* Handle(const std::string& level, bool byName);
    void Record(const AnalyticsEvent& event);
    void Append(const AnalyticsEvent& event);
    bool EnsureFileOpen();
    void CloseFile();

    mutable std::mutex mutex;
    std::map<std::pair<bool, std::string>, std::unique_ptr<Level>> levels;
    std::vector<AnalyticsEvent> events;
    std::string logPath;        // "" while reports stay in memory only
    std::FILE* file = nullptr;  // opened on the first report after SetLogPath
    bool fileFailed = false;    // a failure was logged; no more tries until SetLogPath
};

// `DefaultDataFolder()/analytics.log`.
std::string DefaultAnalyticsPath();

}  // namespace sf

/*
 * Prints lines and keeps them in one shared buffer, with a single mutex guarding both the buffer
 * and the echo switch. Buffer() does not lock, so its callers take Mutex() first.
 */
#include "platform/Log.h"

#include <cstdio>

namespace sf {

namespace {
bool echoLines = true;
// The memory copy is bounded so a long headless run cannot grow without end.
constexpr size_t kMaxKeptLines = 20000;
}  // namespace

std::mutex& Log::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& Log::Buffer() {
    static std::vector<std::string> lines;
    return lines;
}

void Log::Write(std::string_view line) {
    std::lock_guard lock(Mutex());
    if (echoLines) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    auto& lines = Buffer();
    // Dropping the oldest half at once spares shifting the whole vector on every write: at 20000
    // lines, 10000 go and the new one makes 10001.
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.emplace_back(line);
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(Mutex());
    return Buffer();
}

// Takes no lock itself, because Count does and a std::mutex cannot be locked twice by one thread.
bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

int Log::Count(std::string_view fragment) {
    std::lock_guard lock(Mutex());
    int n = 0;
    for (const auto& l : Buffer())
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Clear() {
    std::lock_guard lock(Mutex());
    Buffer().clear();
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(Mutex());
    echoLines = echo;
}

}  // namespace sf

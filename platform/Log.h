#pragma once
// The engine's plain log: one line per message, no levels. Every line goes to
// standard error and is also kept in memory, so tests can read what was said.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

class Log {
public:
    // Writes one line (a trailing newline is added).
    static void Write(std::string_view line);

    // Lines written since the last Clear(), oldest first.
    static std::vector<std::string> Lines();
    // True when some line since the last Clear() contains `fragment`.
    static bool Contains(std::string_view fragment);
    // How many lines since the last Clear() contain `fragment`.
    static int Count(std::string_view fragment);
    static void Clear();

    // Stops echoing to standard error (the memory copy stays); benchmarks use it.
    static void SetEcho(bool echo);

private:
    static std::mutex& Mutex();
    static std::vector<std::string>& Buffer();
};

}  // namespace sf

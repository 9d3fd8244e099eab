#include "platform/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/Log.h"

namespace sf {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool HasSpaceOrControl(std::string_view text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

// What the log shows of a refused address: control characters would break the line.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out;
}

#ifdef __EMSCRIPTEN__
// The page's own browser opens the address in a new tab, cut off from the game's page;
// false when it refused (a pop-up blocker).
// The body is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    var tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) return 0;
    tab.opener = null;
    return 1;
});
// clang-format on
#else
// Runs in the grandchild after fork: only async-signal-safe calls until exec. The exec
// error, if any, goes back through `report`, which the exec itself closes on success.
[[noreturn]] void ExecLauncher(const char* program, const char* url, int report) {
    setsid();  // the browser should outlive the game's terminal session
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(url), nullptr};
    execvp(program, argv);
    int error = errno;
    ssize_t written = write(report, &error, sizeof error);
    (void)written;
    _exit(127);
}

// Forks twice so the launcher is adopted by init: the game never has to reap it and
// never leaves a zombie behind. Returns 0 on success, else the errno of what failed.
int Launch(const char* program, const char* url) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return errno;
    pid_t child = fork();
    if (child < 0) {
        int error = errno;
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return error;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) ExecLauncher(program, url, pipeEnds[1]);
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(pipeEnds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    int error = 0;
    ssize_t got;
    do got = read(pipeEnds[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close(pipeEnds[0]);
    if (got == ssize_t(sizeof error)) return error;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return EAGAIN;  // the second fork failed
    return 0;
}
#endif

}  // namespace

bool Browser::IsAcceptedUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWith(url, "https://"))
        rest = url.substr(8);
    else if (StartsWith(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    return !rest.empty() && rest.front() != '/' && !HasSpaceOrControl(url);
}

bool Browser::OpenUrl(const std::string& url) {
    if (!IsAcceptedUrl(url)) {
        Log::Write("browser: refused to open \"" + Printable(url) +
                   "\": only http:// and https:// addresses without spaces or control characters are opened");
        return false;
    }
#ifdef __EMSCRIPTEN__
    if (!OpenInNewTab(url.c_str())) {
        Log::Write("browser: the browser would not open a new tab for " + url);
        return false;
    }
    return true;
#else
    const std::string& program = Launcher();
    if (int error = Launch(program.c_str(), url.c_str()); error != 0) {
        Log::Write("browser: cannot start " + program + " for " + url + ": " + std::strerror(error));
        return false;
    }
    return true;
#endif
}

void Browser::SetLauncher(std::string program) { LauncherName() = std::move(program); }

const std::string& Browser::Launcher() { return LauncherName(); }

std::string& Browser::LauncherName() {
    static std::string name = "xdg-open";
    return name;
}

}  // namespace sf

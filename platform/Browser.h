#pragma once
// Opens a web address in the user's browser. The address may come from a setting, so
// it is checked where it enters: only plain http:// and https:// addresses with no
// spaces or control characters are opened, and the launcher receives the address as
// its single argument with no shell in between, so nothing in it can become a command.
#include <string>
#include <string_view>

namespace sf {

class Browser {
public:
    // Starts the launcher with `url` and returns once it is running (not once the page
    // is shown); a refused address or a launcher that cannot start gives false and one
    // log line. In the browser build the page opens in a new tab instead (false when a
    // pop-up blocker stops it); no launcher is involved there.
    static bool OpenUrl(const std::string& url);

    // The check OpenUrl applies before launching anything.
    static bool IsAcceptedUrl(std::string_view url);

    // The program started for an address, looked up in PATH unless it holds a slash;
    // "xdg-open" by default. Tests point it at a script of their own.
    static void SetLauncher(std::string program);
    static const std::string& Launcher();

private:
    static std::string& LauncherName();
};

inline bool OpenUrl(const std::string& url) { return Browser::OpenUrl(url); }

}  // namespace sf

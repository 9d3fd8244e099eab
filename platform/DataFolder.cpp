#include "platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sf {

namespace {

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    // No home at all (a stripped-down service account): the working folder is the
    // only place left that the user chose.
    return ".";
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "slowfire";
    return HomeFolder() / ".local" / "share" / "slowfire";
}

}  // namespace sf

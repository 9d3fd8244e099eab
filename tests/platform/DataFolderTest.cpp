/*
 * Checks that the data folder is slowfire under XDG_DATA_HOME when that holds an absolute path,
 * and under .local/share in HOME otherwise, with the preferences and analytics files inside it.
 * ScopedEnv sets the variables for each case and puts the old values back.
 */
#include "platform/DataFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/Analytics.h"
#include "platform/PrefsStore.h"

namespace sf {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name_, const char* value) : name(name_) {
        // The value is copied because the setenv or unsetenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = getenv(name)) previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> previous;
};

struct FolderCase {
    const char* xdgDataHome;  // nullptr: unset
    const char* expected;
};

TEST(DataFolder, FollowsXdgDataHomeElseHome) {
    const FolderCase cases[] = {
        {"/srv/data", "/srv/data/slowfire"},
        {nullptr, "/home/tester/.local/share/slowfire"},
        {"", "/home/tester/.local/share/slowfire"},
        {"relative/data", "/home/tester/.local/share/slowfire"},  // not absolute: ignored
    };
    ScopedEnv home("HOME", "/home/tester");
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "(unset)");
        // Destroyed at the end of each pass, so no case sees the value of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(DefaultDataFolder().string(), c.expected);
        EXPECT_EQ(DefaultPrefsPath(), std::string(c.expected) + "/prefs.sqlite");
        EXPECT_EQ(DefaultAnalyticsPath(), std::string(c.expected) + "/analytics.log");
    }
}

}  // namespace
}  // namespace sf

/*
 * Checks which addresses reach the launcher program and in what form, by putting a shell script in
 * its place that writes its arguments to a file. The script runs as a separate process, so a
 * launch is noticed only by polling the temporary folder for its record. The launcher setting and
 * the log are shared by the whole process, so the fixture sets both up before each test and puts
 * the usual launcher back afterwards. Refusals and failed starts are judged by the return value
 * and by the single log line they leave.
 */
#include "platform/Browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempFolder.h"
#include "platform/Log.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Points the browser at a script that records its arguments, one file per launch,
// written under a temporary name and renamed so a file seen is always complete.
class BrowserLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        fs::path script = folder / "launcher.sh";
        // The shell's process id, $$, gives each launch a record of its own. The folder's path
        // stands between single quotes in the script, so it must not contain one.
        test::WriteBytes(script,
                         "#!/bin/sh\n"
                         "out='" +
                             (folder / "launch").string() +
                             "'\n"
                             "{ printf 'argc=%s\\n' \"$#\"; for a in \"$@\"; do printf 'arg=%s\\n' \"$a\"; done; }"
                             " > \"$out.tmp.$$\" && mv \"$out.tmp.$$\" \"$out.$$\"\n");
        // A newly written file isn't necessarily executable, and the launcher is started as a
        // program.
        fs::permissions(script, fs::perms::owner_all);
        Browser::SetLauncher(script.string());
    }
    void TearDown() override { Browser::SetLauncher("xdg-open"); }

    std::vector<fs::path> Launches() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            std::string name = entry.path().filename().string();
            // The dot in "launch." matters: without it launcher.sh would count as a record too.
            if (name.starts_with("launch.") && name.find(".tmp.") == std::string::npos) found.push_back(entry.path());
        }
        return found;
    }

    // The launcher runs on its own after OpenUrl returns; wait (generously, this is not
    // a speed check) for its record to appear.
    std::vector<fs::path> WaitForLaunches(size_t count) const {
        // Gives up after 20 seconds and returns what is there, possibly fewer than count, so
        // callers must check the size themselves.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Launches().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Launches();
    }

    test::TempFolder folder;
};

TEST_F(BrowserLaunch, AcceptedAddressIsTheLaunchersOnlyArgument) {
    const std::string urls[] = {
        "https://example.com/privacy", "http://localhost:8080/a/b?x=1#top",
        "https://example.com/?q=$(reboot);echo|cat&x=`id`'\"*",  // shell syntax stays literal text
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        // A record left by the previous address would end the wait at once and be read in place of
        // the new one.
        for (const auto& old : Launches()) fs::remove(old);
        ASSERT_TRUE(Browser::OpenUrl(url));
        auto launches = WaitForLaunches(1);
        ASSERT_EQ(launches.size(), 1u);
        // argc=1 shows that no shell split the address or ran part of it.
        EXPECT_EQ(test::ReadBytes(launches[0]), "argc=1\narg=" + url + "\n");
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(BrowserLaunch, RefusedAddressNeverLaunches) {
    // The last entry needs its explicit length, 20 + 1 + 6 = 27 characters; built from the bare
    // literal, the string would end at the zero byte and be an acceptable address.
    const std::string refused[] = {
        "",
        "http://",
        "https://",
        "http:///etc/passwd",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "example.com",
        " https://example.com",
        "https://example.com/a b",
        "https://example.com/\n--new-window",
        "https://example.com/\ttab",
        "https://example.com/\x7f",
        "-https://example.com",
        std::string("https://example.com/\0hidden", 27),
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        Log::Clear();
        EXPECT_FALSE(Browser::IsAcceptedUrl(url));
        EXPECT_FALSE(Browser::OpenUrl(url));
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("refused"), std::string::npos) << Log::Lines()[0];
        // An address containing a line break must not spread its refusal over several lines or
        // forge an entry of its own.
        EXPECT_EQ(Log::Lines()[0].find('\n'), std::string::npos);
    }
    // A launch that should not have happened would have been started before this one.
    const std::string sentinel = "https://example.com/sentinel";
    ASSERT_TRUE(Browser::OpenUrl(sentinel));
    auto launches = WaitForLaunches(1);
    ASSERT_EQ(launches.size(), 1u);
    // Comparing the content also catches a stray launch whose record arrived before the
    // sentinel's.
    EXPECT_EQ(test::ReadBytes(launches[0]), "argc=1\narg=" + sentinel + "\n");
}

TEST_F(BrowserLaunch, MissingLauncherFailsWithOneLogLine) {
    Browser::SetLauncher((folder / "no-such-launcher").string());
    // A launcher that can't be started must be reported by the call itself, not just fail in the
    // background.
    EXPECT_FALSE(Browser::OpenUrl("https://example.com/"));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("no-such-launcher"), std::string::npos) << Log::Lines()[0];
}

}  // namespace
}  // namespace sf

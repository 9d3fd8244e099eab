/*
 * Drives the analytics service through its per-level handles and checks the two places where a
 * report ends up. Each report goes into an event list in memory, and also into a log file as one
 * stamped line once a path has been set. The general log is state shared by the whole process, so
 * tests that look at it clear it first.
 */
#include "platform/Analytics.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "TempFolder.h"
#include "platform/Log.h"

namespace sf {
namespace {

// getline drops the line ends and yields no empty entry after a final newline, so the count equals
// the number of reports.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::istringstream in(test::ReadBytes(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Analytics, RecordsEachReportOnItsLevel) {
    Analytics service;
    ILevel* first = service.GetLevel(1);
    ILevel* boss = service.GetLevel("boss_level");
    first->ProgressionStart();
    boss->ProgressionComplete();
    first->ProgressionFailed();
    first->ProgressionComplete();
    // The list keeps call order across handles. The flag is false for a level given by number and
    // true for one given by name.
    const std::vector<AnalyticsEvent> expected = {
        {"ProgressionStart", "1", false},
        {"ProgressionComplete", "boss_level", true},
        {"ProgressionFailed", "1", false},
        {"ProgressionComplete", "1", false},
    };
    EXPECT_EQ(service.Events(), expected);
    service.ClearEvents();
    EXPECT_TRUE(service.Events().empty());
}

TEST(Analytics, SameLevelGivesTheSameHandle) {
    Analytics service;
    EXPECT_EQ(service.GetLevel(2), service.GetLevel(2));
    EXPECT_EQ(service.GetLevel("boss_level"), service.GetLevel("boss_level"));
    EXPECT_NE(service.GetLevel(2), service.GetLevel(3));
    EXPECT_NE(service.GetLevel(2), service.GetLevel("2"));  // a number and a name are different levels
    EXPECT_EQ(&Analytics::Instance(), &Analytics::Instance());
}

TEST(Analytics, AppendsOneTimestampedLinePerReport) {
    test::TempFolder folder;
    const auto file = folder / "data" / "analytics.log";  // the folder does not exist yet
    Log::Clear();
    {
        // The block ends this service before the second one opens the same file.
        Analytics service;
        service.SetLogPath(file.string());
        service.GetLevel(4)->ProgressionStart();
        // The quotes and the newline in the name must be escaped, or this report would spread over
        // two lines.
        service.GetLevel("boss \"final\"\nlevel")->ProgressionFailed();
    }
    {
        Analytics later;  // a later run adds to the same log
        later.SetLogPath(file.string());
        later.GetLevel(4)->ProgressionComplete();
    }
    const std::string stamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z )";
    const std::string patterns[] = {
        stamp + "ProgressionStart level=4",
        stamp + R"(ProgressionFailed level="boss \\"final\\"\\x0alevel")",
        stamp + "ProgressionComplete level=4",
    };
    auto lines = LinesOf(file);
    // Must stop the test on a mismatch, since the loop below indexes patterns by line.
    ASSERT_EQ(lines.size(), std::size(patterns));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(patterns[i]))) << lines[i];
    EXPECT_TRUE(Log::Lines().empty());
}

TEST(Analytics, UnopenableLogKeepsReportsInMemoryAndSaysSoOnce) {
    test::TempFolder folder;
    // A plain file stands where the log's folder would have to be, so neither the folder nor the
    // log can be created.
    test::WriteBytes(folder / "plain-file", "x");
    const std::string place = (folder / "plain-file" / "analytics.log").string();
    Log::Clear();
    Analytics service;
    service.SetLogPath(place);
    for (int i = 0; i < 3; ++i) service.GetLevel(i)->ProgressionStart();
    EXPECT_EQ(service.Events().size(), 3u);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find(place), std::string::npos) << Log::Lines()[0];
}

}  // namespace
}  // namespace sf

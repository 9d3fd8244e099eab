// A level's counters and the money they pay.
#include "flow/LevelStatistic.h"

#include <gtest/gtest.h>

namespace sf {
namespace {

// Checks how a level's counters become money, using a table of counters with the sums expected for
// them. CalculateLevelMoney works the sums out and keeps them, and the Total getters only report
// what it kept, so it has to run first. Resetting the counters leaves those sums alone. The first
// row shows the default rates: 5 * 2 + 2 * 10 + 3 * 2 + 1 * 20 = 56.
struct MoneyCase {
    int kills, headShots, props, hostages;
    int killsMoney, headShotsMoney, propsMoney, hostagesMoney, total;
};

TEST(LevelStatistic, PaysEachCategoryWithTheDefaultCoefficients) {
    const MoneyCase cases[] = {
        {5, 2, 3, 1, 10, 20, 6, 20, 56},
        {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 1, 0, 0, 2, 10, 0, 0, 12},  // a killing head shot counts twice
        {3, 0, 0, 0, 6, 0, 0, 0, 6},    // no hostages: nothing for them
    };
    const WinCoefficients coefficients;
    for (const MoneyCase& c : cases) {
        LevelStatistic s(coefficients);
        s.Kills = c.kills;
        s.HeadShots = c.headShots;
        s.ObjectsDestroyed = c.props;
        s.HostageSaved = c.hostages;
        // This call comes before the getters below, which would otherwise still return 0.
        EXPECT_EQ(s.CalculateLevelMoney(), c.total)
            << c.kills << " " << c.headShots << " " << c.props << " " << c.hostages;
        EXPECT_EQ(s.TotalKillsMoney(), c.killsMoney);
        EXPECT_EQ(s.TotalHeadShotsMoney(), c.headShotsMoney);
        EXPECT_EQ(s.TotalObjectsDestroyedMoney(), c.propsMoney);
        EXPECT_EQ(s.TotalHostagesSavedMoney(), c.hostagesMoney);
        EXPECT_EQ(s.TotalLevelMoney(), c.total);
    }
}

TEST(LevelStatistic, MoneyIsZeroUntilWorkedOut) {
    const WinCoefficients coefficients;
    LevelStatistic s(coefficients);
    // Worth 8 at the default rate, yet the getters stay at 0 because nothing has been calculated.
    s.Kills = 4;
    EXPECT_EQ(s.TotalKillsMoney(), 0);
    EXPECT_EQ(s.TotalLevelMoney(), 0);
}

TEST(LevelStatistic, ResetAllClearsTheCountersAndKeepsTheMoney) {
    const WinCoefficients coefficients;
    LevelStatistic s(coefficients);
    s.Kills = 5;
    s.HeadShots = 2;
    s.ObjectsDestroyed = 3;
    s.HostageSaved = 1;
    s.CalculateLevelMoney();
    // The same counters as the table's first row, so 56 in total and 10 for kills must outlive the
    // reset.
    s.ResetAll();
    EXPECT_EQ(s.Kills + s.HeadShots + s.ObjectsDestroyed + s.HostageSaved, 0);
    EXPECT_EQ(s.TotalLevelMoney(), 56);
    EXPECT_EQ(s.TotalKillsMoney(), 10);
}

}  // namespace
}  // namespace sf

// The level-complete screen: coefficients after the letter x, counts and money by
// category, the level's total and the purse.
#include "ui/WinScreen.h"

#include "HubFixture.h"

namespace sf {
namespace {

class WinScreenTest : public test::HubTest {
protected:
    WinScreen& Screen() const { return HubObject("WinScreen").RequireComponent<WinScreen>(); }
    // The texts of one row: count, coefficient, money.
    std::string Row(const std::string& row) const {
        return TextAt("WinScreen/" + row + "/Count") + " " + TextAt("WinScreen/" + row + "/Coefficient") + " " +
               TextAt("WinScreen/" + row + "/Money/Result");
    }
};

TEST_F(WinScreenTest, ShowsEachCategoryTheLevelTotalAndThePurse) {
    struct Case {
        int kills, headShots, props, hostages, purse;
        const char *killsRow, *headShotsRow, *propsRow, *hostagesRow, *total, *purseText;
    };
    const Case cases[] = {
        {5, 2, 3, 1, 156, "5 x2 10", "2 x10 20", "3 x2 6", "1 x20 20", "56", "156"},
        {0, 0, 0, 0, 1234567, "0 x2 0", "0 x10 0", "0 x2 0", "0 x20 0", "0", "1234567"},
    };
    Open();
    for (const Case& c : cases) {
        LevelStatistic statistic(cfg._winCoefficients);
        statistic.Kills = c.kills;
        statistic.HeadShots = c.headShots;
        statistic.ObjectsDestroyed = c.props;
        statistic.HostageSaved = c.hostages;
        statistic.CalculateLevelMoney();
        Screen().Open(statistic, c.purse);
        EXPECT_TRUE(Screen().gameObject().activeSelf());
        EXPECT_EQ(Row("Kills"), c.killsRow);
        EXPECT_EQ(Row("HeadShots"), c.headShotsRow);
        EXPECT_EQ(Row("ObjectsDestroyed"), c.propsRow);
        EXPECT_EQ(Row("HostageSaved"), c.hostagesRow);
        EXPECT_EQ(TextAt("WinScreen/TotalLevelMoney/Value"), c.total);
        EXPECT_EQ(TextAt("WinScreen/TotalGameMoney/Value"), c.purseText);
        Screen().Close();
        EXPECT_FALSE(Screen().gameObject().activeSelf());
    }
}

// The screen shows the configuration's own record, so an edited coefficient is both
// what is paid and what is shown.
TEST_F(WinScreenTest, AnEditedCoefficientIsShownAndPaid) {
    cfg._winCoefficients._hostageSavedCoefficient = 25;
    Open();
    EXPECT_EQ(TextAt("WinScreen/HostageSaved/Coefficient"), "x25");
    LevelStatistic statistic(cfg._winCoefficients);
    statistic.HostageSaved = 2;
    statistic.CalculateLevelMoney();
    Screen().Open(statistic, 50);
    EXPECT_EQ(Row("HostageSaved"), "2 x25 50");
}

}  // namespace
}  // namespace sf

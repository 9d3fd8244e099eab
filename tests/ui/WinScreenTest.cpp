// The level-complete screen: coefficients after the letter x, counts and money by
// category, the level's total and the purse.
#include "ui/WinScreen.h"

#include "ui/FlyingPiece.h"
#include "ui/ResultsCountUp.h"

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
        StepSeconds(1.5f);  // the count-up's end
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
    StepSeconds(1.5f);  // the count-up's end
    EXPECT_EQ(Row("HostageSaved"), "2 x25 50");
}

// The rows rise from 0, the level's total from what the hub showed in play (all but
// the hostages, saved by the win), the purse from what it held, after the rows;
// every text ends exactly where the screen put it, and the confetti and coins are gone
// soon after, slow motion under the screen or not.
TEST_F(WinScreenTest, CountsUpToTheFinalNumbersThenTheCelebrationIsGone) {
    Open();
    LevelStatistic statistic(cfg._winCoefficients);
    statistic.Kills = 50;
    statistic.HeadShots = 20;
    statistic.HostageSaved = 5;
    statistic.CalculateLevelMoney();  // 100 + 200 in play, + 100 for the hostages = 400
    Time().timeScale = 0.05f;
    Screen().Open(statistic, 1400);
    auto pieces = [&] { return Screen().GetComponentsInChildren<FlyingPiece>(true).size(); };
    EXPECT_GT(pieces(), 0u) << "confetti on the win";
    EXPECT_EQ(TextAt("WinScreen/TotalLevelMoney/Value"), "300");
    EXPECT_EQ(TextAt("WinScreen/TotalGameMoney/Value"), "1000");
    EXPECT_EQ(Row("Kills"), "50 x2 0");

    StepSeconds(0.4f);
    const int levelPart = std::stoi(TextAt("WinScreen/TotalLevelMoney/Value"));
    EXPECT_GT(levelPart, 300);
    EXPECT_LT(levelPart, 400);
    EXPECT_EQ(TextAt("WinScreen/TotalGameMoney/Value"), "1000") << "the purse waits for the rows";

    StepSeconds(0.7f);
    const int pursePart = std::stoi(TextAt("WinScreen/TotalGameMoney/Value"));
    EXPECT_GT(pursePart, 1000);
    EXPECT_LT(pursePart, 1400);
    bool coinFlies = false;
    for (FlyingPiece* piece : Screen().GetComponentsInChildren<FlyingPiece>(true))
        coinFlies = coinFlies || piece->gameObject().name == "Coin";
    EXPECT_TRUE(coinFlies) << "coins fly to the purse while it rises";

    StepSeconds(1.f);
    auto& countUp = Screen().gameObject().RequireComponent<ResultsCountUp>();
    EXPECT_FALSE(countUp.Running());
    EXPECT_EQ(Row("Kills"), "50 x2 100");
    EXPECT_EQ(Row("HeadShots"), "20 x10 200");
    EXPECT_EQ(TextAt("WinScreen/TotalLevelMoney/Value"), "400");
    EXPECT_EQ(TextAt("WinScreen/TotalGameMoney/Value"), "1400");
    EXPECT_EQ(pieces(), 0u) << "coins and confetti remove themselves";
}

// Leaving the screen part-way (the Next button) leaves the final texts behind and
// nothing flying.
TEST_F(WinScreenTest, ClosingPartWayEndsTheCountAndTheCelebration) {
    Open();
    LevelStatistic statistic(cfg._winCoefficients);
    statistic.Kills = 7;
    statistic.CalculateLevelMoney();
    Screen().Open(statistic, 14);
    StepSeconds(0.3f);
    Screen().Close();
    engine.Step();
    EXPECT_EQ(Row("Kills"), "7 x2 14");
    EXPECT_EQ(TextAt("WinScreen/TotalGameMoney/Value"), "14");
    EXPECT_TRUE(Screen().GetComponentsInChildren<FlyingPiece>(true).empty());
}

}  // namespace
}  // namespace sf

// What the hub reads while levels are played: the money counter against what the
// level pays, and the boss bar's points against the levels won since the last boss.
#include "FlowFixtures.h"
#include "flow/LevelStatistic.h"
#include "ui/MoneyCounter.h"

namespace sf {
namespace {

using test::MakeLevel;

class HubFigures : public test::GameScene {
protected:
    MoneyCounter& Counter() const { return HubObject("GamePanel/Money").RequireComponent<MoneyCounter>(); }
    std::string Points() const {
        std::string out;
        for (auto& point : ui->_barPoints) out += point->sprite.get() == ui->_barPointsColorEnable.get() ? 'L' : '.';
        return out;
    }
    // Ends the level in one of its three ways and waits for the next one to be built.
    void End(const std::string& how) {
        if (how == "win")
            gm->WinLevel();
        else if (how == "loss")
            gm->LoseOnLevel();
        else
            for (int hit = 0; hit < 3; ++hit) gm->HitIn();
        StepSeconds(10.5f);
    }
};

struct MoneyCase {
    const char* name;
    int kills, headShots, props, hostages;
};

// The counter follows the events as they happen and ends the level on the money the
// level pays, whatever earned it.
TEST_F(HubFigures, TheMoneyCounterEndsTheLevelOnWhatTheLevelPays) {
    const MoneyCase cases[] = {
        {"kills only", 4, 0, 0, 0},
        {"head shots", 3, 2, 0, 0},
        {"props", 1, 0, 3, 0},
        {"hostages", 2, 1, 1, 2},
    };
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scene().Clear(false);
        store = PrefsStore::OpenInMemory();
        SetUp();
        store->SetInt("TotalGameMoney", 50);
        Open({MakeLevel("Level0", std::vector<std::string>(size_t(c.hostages), "NeutralPerson")), MakeLevel("Level1")});
        LevelStatistic& statistic = *Level()->LevelStatistic();
        const auto add = [&](int& counter, int times) {
            for (int i = 0; i < times; ++i) {
                counter += 1;
                engine.Step();
            }
        };
        add(statistic.Kills, c.kills);
        add(statistic.HeadShots, c.headShots);
        add(statistic.ObjectsDestroyed, c.props);
        StepSeconds(0.5f);  // the count-up's end
        const int inPlay = 2 * c.kills + 10 * c.headShots + 2 * c.props;
        EXPECT_EQ(Counter().Figure(), inPlay) << "hostages are saved by the win";
        EXPECT_EQ(TextAt("GamePanel/Money/Value"), std::to_string(inPlay));
        EXPECT_EQ(store->GetInt("TotalGameMoney", -1), 50) << "money itself moves on a win only";
        gm->WinLevel();
        EXPECT_EQ(Counter().Figure(), statistic.TotalLevelMoney());
        EXPECT_EQ(Counter().Shown(), statistic.TotalLevelMoney());
        EXPECT_EQ(store->GetInt("TotalGameMoney", -1), 50 + statistic.TotalLevelMoney());
        EXPECT_EQ(TextAt("WinScreen/TotalLevelMoney/Value"), std::to_string(inPlay))
            << "the results count on from the hub's figure";
        StepSeconds(11);
        EXPECT_EQ(Counter().Figure(), 0) << "the next level starts from nothing";
    }
}

TEST_F(HubFigures, ADeathLeavesThePurseAndTheCounterStartsAgain) {
    store->SetInt("TotalGameMoney", 50);
    Open();
    Level()->LevelStatistic()->Kills = 3;
    StepSeconds(0.5f);
    EXPECT_EQ(Counter().Figure(), 6);
    End("death");
    EXPECT_EQ(store->GetInt("TotalGameMoney", -1), 50);
    EXPECT_EQ(Counter().Figure(), 0);
}

// One point for each level won since the last boss: deaths and losses leave the bar
// as it was, and a relaunch reads the same; the stored counter says the same number.
TEST_F(HubFigures, TheBossBarCountsTheLevelsWonSinceTheLastBoss) {
    std::vector<Asset<Template>> levels;
    for (int i = 0; i < 10; ++i) levels.push_back(MakeLevel("Level" + std::to_string(i)));
    store->SetInt("CurrentLevel", 3);  // one short of the boss level
    Open(levels);
    EXPECT_EQ(Points(), "LLL..");
    const std::pair<const char*, const char*> run[] = {
        {"win", "LLLL."},                      // the boss level is next
        {"death", "LLLL."}, {"win", "....."},  // the boss is beaten: a new cycle
        {"loss", "....."},  {"win", "L...."},
    };
    for (auto [how, points] : run) {
        SCOPED_TRACE(how);
        End(how);
        EXPECT_EQ(Points(), points);
        EXPECT_EQ(store->GetInt("BossCounter", -1), ui->BossLevelDelay());
        EXPECT_FLOAT_EQ(ui->_bossBar->fillAmount(), static_cast<float>(ui->BossLevelDelay()) / 5.f);
    }
    engine.scene().Clear(false);
    Open(levels);  // a relaunch
    EXPECT_EQ(Points(), "L....");
    EXPECT_EQ(store->GetInt("BossCounter", -1), 1);
}

}  // namespace
}  // namespace sf

// The game configuration: defaults of a record made in code, and the asset that offers
// its own record to the scene's container.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/ConfigsInstaller.h"
#include "flow/LevelStatistic.h"
#include "platform/Container.h"

namespace sf {
namespace {

class ConfigsAsset : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::ClearCache();
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/flow");
    }
    void TearDown() override {
        AssetDatabase::ClearCache();
        AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    }
};

TEST(GameCfg, RecordMadeInCodeHasTheDefaults) {
    GameCfg cfg;
    EXPECT_TRUE(cfg.levelList.empty());
    EXPECT_EQ(cfg.bossLevelCount, 5);
    EXPECT_EQ(cfg._winCoefficients._killsCoefficient, 2);
    EXPECT_EQ(cfg._winCoefficients._headShotCoefficient, 10);
    EXPECT_EQ(cfg._winCoefficients._objectDestroyedCoefficient, 2);
    EXPECT_EQ(cfg._winCoefficients._hostageSavedCoefficient, 20);
}

TEST_F(ConfigsAsset, OffersItsOwnRecordWithTheEditedValues) {
    auto asset = AssetDatabase::LoadOrThrow<ConfigsInstaller>("configs/game.json");
    Container container;
    asset->InstallBindings(container);
    GameCfg* bound = container.Resolve<GameCfg>();
    EXPECT_EQ(bound, &asset->gameSetting);
    EXPECT_EQ(bound->bossLevelCount, 4);
    // Edited values replace the defaults; the others stay.
    EXPECT_EQ(bound->_winCoefficients._hostageSavedCoefficient, 25);
    EXPECT_EQ(bound->_winCoefficients._killsCoefficient, 2);
}

// The asset itself does not load, so no scene starts with it.
TEST_F(ConfigsAsset, RefusesACycleWithoutLevels) {
    ContentErrors errors;
    EXPECT_FALSE(AssetDatabase::Load<ConfigsInstaller>("configs/no_boss_cycle.json", errors));
    EXPECT_THAT(ToLines(errors),
                ::testing::HasSubstr("assets/configs/no_boss_cycle.json: /gameSetting/bossLevelCount: "
                                     "expected a positive number of levels, got 0 [a boss cycle has levels]"));
}

// Every level's statistic holds the configuration's own coefficients, not a copy.
TEST(GameCfg, StatisticsPayWithTheSharedCoefficients) {
    GameCfg cfg;
    LevelStatistic statistic(cfg._winCoefficients);
    statistic.HostageSaved = 2;
    cfg._winCoefficients._hostageSavedCoefficient = 30;
    EXPECT_EQ(statistic.CalculateLevelMoney(), 60);
    EXPECT_EQ(&statistic.Coefficients(), &cfg._winCoefficients);
}

}  // namespace
}  // namespace sf

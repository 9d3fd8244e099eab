#include "core/PlayerPrefsHelper.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/SaveKeys.h"
#include "platform/PrefsStore.h"

namespace sf {
namespace {

// Each test gets a fresh install: an empty store installed as the game's store.
class PlayerPrefsHelperTest : public ::testing::Test {
protected:
    void SetUp() override { SetPrefs(store.get()); }
    // Uninstalls the store while the fixture still owns it; the member is destroyed after this,
    // and the global pointer must not outlast it.
    void TearDown() override { SetPrefs(nullptr); }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
};

TEST_F(PlayerPrefsHelperTest, FirstReadOfCurrentLevelReturnsZeroAndLeavesItPresent) {
    EXPECT_EQ(PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::CurrentLevel, 0), 0);
    EXPECT_TRUE(store->HasKey("CurrentLevel"));
    // The fallback of -1 differs from the expected 0, so a missing entry cannot pass for a stored
    // zero.
    EXPECT_EQ(store->GetInt("CurrentLevel", -1), 0);
}

TEST_F(PlayerPrefsHelperTest, ReadOfAbsentKeyStoresTheDefaultAndThenKeepsIt) {
    EXPECT_EQ(PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Ammo, 50), 50);
    EXPECT_EQ(store->GetInt("Player_Ammo", -1), 50);
    // A later read with another weapon's default gets the stored count.
    EXPECT_EQ(PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Ammo, 8), 50);
}

TEST_F(PlayerPrefsHelperTest, DeleteThenReadRecreatesZero) {
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Weapon, 3);
    PlayerPrefsHelper::DeletePrefsKey(GamePrefsKeys::Player_Weapon);
    EXPECT_FALSE(store->HasKey("Player_Weapon"));
    PlayerPrefsHelper::DeletePrefsKey(GamePrefsKeys::Player_Weapon);  // absent: nothing happens
    EXPECT_EQ(PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Weapon, 0), 0);
    EXPECT_TRUE(store->HasKey("Player_Weapon"));
    EXPECT_EQ(store->GetInt("Player_Weapon", -1), 0);
}

TEST_F(PlayerPrefsHelperTest, LiteralTextAndEnumerationReachTheSameEntry) {
    const std::pair<GamePrefsKeys, const char*> routes[] = {
        {GamePrefsKeys::Player_Weapon, "Player_Weapon"},
        {GamePrefsKeys::Player_Weapon_unlocked, "Player_Weapon_unlocked"},
    };
    for (auto [key, literal] : routes) {
        SCOPED_TRACE(literal);
        // The 2 goes in by text and comes out by key, then the 3 goes in by key and comes out by
        // text, so both directions are covered.
        store->SetInt(literal, 2);
        EXPECT_EQ(PlayerPrefsHelper::GetIntPrefsValue(key, 0), 2);
        PlayerPrefsHelper::SetIntPrefsValue(key, 3);
        EXPECT_EQ(store->GetInt(literal), 3);
    }
}

TEST_F(PlayerPrefsHelperTest, KeysMatchOnlyTheirExactText) {
    store->SetInt("currentlevel", 5);
    store->SetInt("CurrentLevel ", 6);
    // A match that ignored case would give 5 and one that trimmed spaces would give 6; only an
    // exact match leaves the key absent and returns 0.
    EXPECT_EQ(PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::CurrentLevel, 0), 0);
}

// The texts are what saves of earlier releases hold, in the enumeration's order; the
// table has one row per member.
TEST(PlayerPrefsHelper, KeyTextIsTheMemberName) {
    const char* const names[] = {"TotalGameMoney", "Player_Health",          "Player_Ammo",  "Player_Score",
                                 "Player_Weapon",  "Player_Weapon_unlocked", "CurrentLevel", "BossCounter",
                                 "Level",          "GDPR_Accepted"};
    for (int value = 0; value < int(std::size(names)); ++value)
        EXPECT_STREQ(PlayerPrefsHelper::KeyText(static_cast<GamePrefsKeys>(value)), names[value]) << value;
    EXPECT_STREQ(PlayerPrefsHelper::KeyText(static_cast<GamePrefsKeys>(10)), "");
    EXPECT_EQ(SaveKeys::All().size(), std::size(names));
}

// A write outside a key's range is stored clamped: ammunition never below 0, health
// never above full, a weapon never past the last.
TEST_F(PlayerPrefsHelperTest, WritesAreStoredInTheKeysRange) {
    const std::tuple<GamePrefsKeys, int, int> cases[] = {
        {GamePrefsKeys::Player_Ammo, -5, 0},    {GamePrefsKeys::Player_Health, 9, 3},
        {GamePrefsKeys::Player_Weapon, 7, 3},   {GamePrefsKeys::TotalGameMoney, -1, 0},
        {GamePrefsKeys::GDPR_Accepted, -4, -4}, {GamePrefsKeys::CurrentLevel, 12, 12},
    };
    for (auto [key, written, stored] : cases) {
        PlayerPrefsHelper::SetIntPrefsValue(key, written);
        EXPECT_EQ(store->GetInt(PlayerPrefsHelper::KeyText(key), -100), stored) << PlayerPrefsHelper::KeyText(key);
    }
}

// The run's resources go on a loss or a death; the game's progress stays.
TEST_F(PlayerPrefsHelperTest, CleaningTheRunDeletesOnlyTheRunsKeys) {
    for (const SaveKey& row : SaveKeys::All()) store->SetInt(row.text, 1);
    PlayerPrefsHelper::CleanRunResources();
    for (const SaveKey& row : SaveKeys::All())
        EXPECT_EQ(store->HasKey(row.text), row.lifetime == KeyLifetime::Game) << row.text;
    EXPECT_FALSE(store->HasKey("Player_Health"));
    EXPECT_TRUE(store->HasKey("TotalGameMoney"));
}

TEST_F(PlayerPrefsHelperTest, ReadingWithoutCreatingLeavesAnAbsentKeyAbsent) {
    EXPECT_EQ(PlayerPrefsHelper::ReadInt(GamePrefsKeys::BossCounter, 7), 7);
    EXPECT_FALSE(store->HasKey("BossCounter"));
    EXPECT_FALSE(PlayerPrefsHelper::HasKey(GamePrefsKeys::BossCounter));
}

}  // namespace
}  // namespace sf

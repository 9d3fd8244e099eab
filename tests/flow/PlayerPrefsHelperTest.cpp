/*
 * Checks that integer saves reached through an enumeration key and through the key's literal text
 * are the same entries. The fixture installs an in-memory store before each test, so the static
 * helper calls and the direct store calls meet in one place. Reading an absent key is expected to
 * write the default it was given, so the tests look into the store after a read as well as at the
 * returned value. The final test touches no store and only maps enumeration values to text.
 */
#include "flow/PlayerPrefsHelper.h"

#include <gtest/gtest.h>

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

// The texts are what saves of earlier releases hold, in the enumeration's order.
TEST(PlayerPrefsHelper, KeyTextIsTheMemberName) {
    const char* const names[] = {"TotalGameMoney", "Player_Health", "Player_Ammo",  "Player_Score",
                                 "Player_Weapon",  "Player_Weapon_unlocked", "CurrentLevel"};
    for (int value = 0; value < int(std::size(names)); ++value)
        EXPECT_STREQ(PlayerPrefsHelper::KeyText(static_cast<GamePrefsKeys>(value)), names[value]) << value;
    EXPECT_STREQ(PlayerPrefsHelper::KeyText(static_cast<GamePrefsKeys>(7)), "");
}

}  // namespace
}  // namespace sf

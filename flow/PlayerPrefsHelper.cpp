/*
 * Turns each enumeration key into its text and goes straight to the shared store, keeping no copy
 * of a value. Reads are limited by KeyRange while writes go in as given, so an out-of-range value
 * is corrected only when it is read back.
 */
#include "flow/PlayerPrefsHelper.h"

#include <climits>

namespace sf {

namespace {
// Menu.cpp has its own kLastWeapon, also 3; the two must change together, or the same saved unlock
// number would be clamped differently there and here.
constexpr int kLastWeapon = 3;
constexpr int kFullHealth = 3;
}  // namespace

int PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys key, int defaultValue) {
    PrefsStore& store = Prefs();
    const std::string text = KeyText(key);
    if (store.HasKey(text)) {
        // A stored Player_Weapon of 7 has the range 0..3 and reads as 3.
        Range range = KeyRange(key);
        return store.GetIntInRange(text, defaultValue, range.min, range.max);
    }
    // The default skips the range: 5 for an absent Player_Health returns 5 now, but 3 on the next
    // read.
    store.SetInt(text, defaultValue);
    return defaultValue;
}

void PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys key, int value) { Prefs().SetInt(KeyText(key), value); }

void PlayerPrefsHelper::DeletePrefsKey(GamePrefsKeys key) { Prefs().DeleteKey(KeyText(key)); }

const char* PlayerPrefsHelper::KeyText(GamePrefsKeys key) {
    switch (key) {
        case GamePrefsKeys::TotalGameMoney: return "TotalGameMoney";
        case GamePrefsKeys::Player_Health: return "Player_Health";
        case GamePrefsKeys::Player_Ammo: return "Player_Ammo";
        case GamePrefsKeys::Player_Score: return "Player_Score";
        case GamePrefsKeys::Player_Weapon: return "Player_Weapon";
        case GamePrefsKeys::Player_Weapon_unlocked: return "Player_Weapon_unlocked";
        case GamePrefsKeys::CurrentLevel: return "CurrentLevel";
    }
    return "";
}

// Ammunition may run below zero: a weapon never refuses to fire, it only counts.
PlayerPrefsHelper::Range PlayerPrefsHelper::KeyRange(GamePrefsKeys key) {
    switch (key) {
        case GamePrefsKeys::TotalGameMoney: return {0, INT_MAX};
        case GamePrefsKeys::Player_Health: return {0, kFullHealth};
        case GamePrefsKeys::Player_Ammo: return {INT_MIN, INT_MAX};
        case GamePrefsKeys::Player_Score: return {0, INT_MAX};
        case GamePrefsKeys::Player_Weapon: return {0, kLastWeapon};
        case GamePrefsKeys::Player_Weapon_unlocked: return {0, kLastWeapon};
        // Checked against the level list, which only the LevelsManager knows.
        case GamePrefsKeys::CurrentLevel: return {INT_MIN, INT_MAX};
    }
    return {INT_MIN, INT_MAX};
}

}  // namespace sf

#include "core/SaveKeys.h"

#include <climits>

#include "core/GameConstants.h"

namespace sf {

namespace {
constexpr int kFullHealth = 3;

// Ammunition is a count: a weapon fires on when it reaches 0 (its magazine decides),
// but the store never keeps a negative count for the next level.
// The level index has no upper bound here: the LevelsManager checks it against the
// level list, which only it knows, and says so.
// Consent is "given" only for exactly 1; any other value leaves the screen showing,
// so no value is out of range.
constexpr SaveKey kKeys[] = {
    {GamePrefsKeys::TotalGameMoney, "TotalGameMoney", 0, INT_MAX, KeyLifetime::Game, 0},
    {GamePrefsKeys::Player_Health, "Player_Health", 0, kFullHealth, KeyLifetime::Run, 0},
    {GamePrefsKeys::Player_Ammo, "Player_Ammo", 0, INT_MAX, KeyLifetime::Run, 0},
    {GamePrefsKeys::Player_Score, "Player_Score", 0, INT_MAX, KeyLifetime::Run, 0},
    {GamePrefsKeys::Player_Weapon, "Player_Weapon", 0, Weapons::LastWeapon, KeyLifetime::Run, 0},
    {GamePrefsKeys::Player_Weapon_unlocked, "Player_Weapon_unlocked", 0, Weapons::LastWeapon, KeyLifetime::Game, 0},
    {GamePrefsKeys::CurrentLevel, "CurrentLevel", 0, INT_MAX, KeyLifetime::Game, 0},
    {GamePrefsKeys::BossCounter, "BossCounter", 0, INT_MAX, KeyLifetime::Game, 0},
    {GamePrefsKeys::Level, "Level", 0, INT_MAX, KeyLifetime::Game, 0},
    {GamePrefsKeys::GDPR_Accepted, "GDPR_Accepted", INT_MIN, INT_MAX, KeyLifetime::Game, 0},
};
}  // namespace

std::span<const SaveKey> SaveKeys::All() { return kKeys; }

const SaveKey* SaveKeys::Find(GamePrefsKeys key) {
    for (const SaveKey& k : kKeys)
        if (k.key == key) return &k;
    return nullptr;
}

const SaveKey* SaveKeys::FindText(std::string_view text) {
    for (const SaveKey& k : kKeys)
        if (text == k.text) return &k;
    return nullptr;
}

}  // namespace sf

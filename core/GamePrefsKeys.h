#pragma once
// Every preference key the game stores. A member's key text in the store is its name
// exactly as written here (see SaveKeys for the whole table: text, range, lifetime,
// default); the numbers are fixed because a key keeps its meaning across releases.
#include <cstdint>

namespace sf {

enum class GamePrefsKeys : int32_t {
    TotalGameMoney = 0,
    Player_Health = 1,
    Player_Ammo = 2,
    Player_Score = 3,
    Player_Weapon = 4,
    Player_Weapon_unlocked = 5,
    CurrentLevel = 6,
    // Stored with their plain text by the hub, the analytics hook and the consent
    // screen in earlier releases; the entries are the same.
    BossCounter = 7,
    Level = 8,
    GDPR_Accepted = 9,
};

}  // namespace sf

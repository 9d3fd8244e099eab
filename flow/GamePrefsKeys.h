#pragma once
// The preference keys the game reaches through PlayerPrefsHelper. A member's key text
// in the store is its name exactly as written here; the numbers are fixed because a
// key keeps its meaning across releases.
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
};

}  // namespace sf

#pragma once
// The weapon numbers the player's weapon slot is indexed by. The weapon menu, the
// saved GamePrefsKeys::Player_Weapon and the weapons lying in the levels all use these numbers,
// so a pick-up of a Sniper gives the same rifle the menu calls "Sniper".
#include <cstdint>

#include "platform/Fields.h"

namespace sf {

enum class PlayerWeapons : int32_t {
    Gun = 0,
    ShotGun = 1,
    Assault = 2,
    Sniper = 3,
    RPG = 4,  // only lying in levels: the menu offers the first four
};
SF_ENUM_NAMES(PlayerWeapons, {0, "Gun"}, {1, "ShotGun"}, {2, "Assault"}, {3, "Sniper"}, {4, "RPG"})

}  // namespace sf

#pragma once
// Typed access to the preference store for the keys of GamePrefsKeys. Unlike the raw
// store, reading an absent key here stores the default: after the first read of a
// fresh install the key is present. Components that use a literal key text such as
// "Player_Weapon" call sf::Prefs() directly and reach the same entry.
#include "flow/GamePrefsKeys.h"

namespace sf {

class PlayerPrefsHelper {
public:
    // The stored value; when absent, stores `defaultValue` under the key and returns it.
    static int GetIntPrefsValue(GamePrefsKeys key, int defaultValue = 0);
    // Stores `value`, replacing any earlier one.
    static void SetIntPrefsValue(GamePrefsKeys key, int value);
    // Removes the key; an absent key is left alone.
    static void DeletePrefsKey(GamePrefsKeys key);

    // The member's name, which is its key text; "" for a number outside the enumeration.
    static const char* KeyText(GamePrefsKeys key);
};

}  // namespace sf

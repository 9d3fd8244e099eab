#pragma once
// Typed access to the preference store for the keys of GamePrefsKeys. Unlike the raw
// store, reading an absent key here stores the default: after the first read of a
// fresh install the key is present. Components that use a literal key text such as
// "Player_Weapon" call sf::Prefs() directly and reach the same entry.
//
// Every read is range checked against the key's meaning (a purse is never below 0, a
// weapon number is 0..3): a save edited by hand or left by an older build reads as the
// nearest sensible value, and the store logs it once.
#include "flow/GamePrefsKeys.h"
#include "platform/PrefsStore.h"

namespace sf {

class PlayerPrefsHelper {
public:
    // The stored value, clamped to the key's range (see KeyRange); when absent, stores
    // `defaultValue` under the key and returns it.
    static int GetIntPrefsValue(GamePrefsKeys key, int defaultValue = 0);
    // Stores `value`, replacing any earlier one.
    static void SetIntPrefsValue(GamePrefsKeys key, int value);
    // Removes the key; an absent key is left alone.
    static void DeletePrefsKey(GamePrefsKeys key);

    // Groups the writes of one game event in the game's store (see
    // PrefsStore::Transaction): `auto batch = PlayerPrefsHelper::Batch();`.
    static PrefsStore::Transaction Batch() { return PrefsStore::Transaction(Prefs()); }

    // The member's name, which is its key text; "" for a number outside the enumeration.
    static const char* KeyText(GamePrefsKeys key);

    // The values a key can mean. The level index is left whole here: the
    // LevelsManager checks it against the level list and says so.
    struct Range {
        int min, max;
    };
    static Range KeyRange(GamePrefsKeys key);
};

}  // namespace sf

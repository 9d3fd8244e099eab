#pragma once
// Typed access to the preference store for the keys of GamePrefsKeys, by the table of
// SaveKeys. Two ways of reading, as the game has always had them:
// - GetIntPrefsValue: reading an absent key stores the default, so after the first
//   read of a fresh install the key is present;
// - ReadInt: an absent key gives the default and creates nothing.
//
// Every value is kept inside its key's range: a stored value outside it (a save
// edited by hand or left by an older build) reads as the nearest value in range and
// is written back so, with one line in the log; a write outside it is stored clamped.
// The store never keeps an impossible value.
#include "core/GamePrefsKeys.h"
#include "core/SaveKeys.h"
#include "platform/PrefsStore.h"

namespace sf {

class PlayerPrefsHelper {
public:
    // The stored value in range; when absent, stores `defaultValue` under the key and
    // returns it.
    static int GetIntPrefsValue(GamePrefsKeys key, int defaultValue = 0);
    // The stored value in range; `defaultValue` when absent, creating nothing.
    static int ReadInt(GamePrefsKeys key, int defaultValue);
    static int ReadInt(GamePrefsKeys key);  // with the table's default
    static bool HasKey(GamePrefsKeys key);
    // Stores `value` clamped to the key's range, replacing any earlier one.
    static void SetIntPrefsValue(GamePrefsKeys key, int value);
    // Removes the key; an absent key is left alone.
    static void DeletePrefsKey(GamePrefsKeys key);
    // Deletes every key that lives for one run (KeyLifetime::Run).
    static void CleanRunResources();

    // Groups the writes of one game event in the game's store (see
    // PrefsStore::Transaction): `auto batch = PlayerPrefsHelper::Batch();`.
    static PrefsStore::Transaction Batch() { return PrefsStore::Transaction(Prefs()); }

    // The member's key text; "" for a number outside the enumeration.
    static const char* KeyText(GamePrefsKeys key);

    struct Range {
        int min, max;
    };
    static Range KeyRange(GamePrefsKeys key);

private:
    static int InRange(const SaveKey& key, int stored);
};

}  // namespace sf

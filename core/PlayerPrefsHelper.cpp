/*
 * Each call turns its key into a table row, then works on the store with that row's text and
 * limits. Values read from the store pass through InRange, which repairs them, while written
 * values are clamped before they are stored. KeyText and KeyRange answer from the table alone and
 * tolerate an unknown key; the other calls that take a key throw std::out_of_range for it.
 */
#include "core/PlayerPrefsHelper.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/Errors.h"
#include "platform/Log.h"

namespace sf {

namespace {
const SaveKey& Row(GamePrefsKeys key) {
    const SaveKey* row = SaveKeys::Find(key);
    if (!row) throw std::out_of_range("no preference key numbered " + std::to_string(int(key)));
    return *row;
}
}  // namespace

int PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys key, int defaultValue) {
    const SaveKey& row = Row(key);
    PrefsStore& store = Prefs();
    if (store.HasKey(row.text)) return InRange(row, store.GetInt(row.text));
    // The default is clamped as well, so what is stored and returned fits the row: with
    // Player_Health's range 0..3, a default of 5 gives 3.
    const int value = std::clamp(defaultValue, row.min, row.max);
    store.SetInt(row.text, value);
    return value;
}

int PlayerPrefsHelper::ReadInt(GamePrefsKeys key, int defaultValue) {
    const SaveKey& row = Row(key);
    PrefsStore& store = Prefs();
    // Unlike GetIntPrefsValue, this hands back the caller's default unclamped.
    if (!store.HasKey(row.text)) return defaultValue;
    return InRange(row, store.GetInt(row.text));
}

int PlayerPrefsHelper::ReadInt(GamePrefsKeys key) { return ReadInt(key, Row(key).defaultValue); }

bool PlayerPrefsHelper::HasKey(GamePrefsKeys key) { return Prefs().HasKey(Row(key).text); }

void PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys key, int value) {
    const SaveKey& row = Row(key);
    Prefs().SetInt(row.text, std::clamp(value, row.min, row.max));
}

void PlayerPrefsHelper::DeletePrefsKey(GamePrefsKeys key) { Prefs().DeleteKey(Row(key).text); }

void PlayerPrefsHelper::CleanRunResources() {
    for (const SaveKey& row : SaveKeys::All())
        if (row.lifetime == KeyLifetime::Run) Prefs().DeleteKey(row.text);
}

const char* PlayerPrefsHelper::KeyText(GamePrefsKeys key) {
    const SaveKey* row = SaveKeys::Find(key);
    return row ? row->text : "";
}

PlayerPrefsHelper::Range PlayerPrefsHelper::KeyRange(GamePrefsKeys key) {
    const SaveKey* row = SaveKeys::Find(key);
    // An unknown number gets the whole int range, so clamping to it changes nothing.
    return row ? Range{row->min, row->max} : Range{INT_MIN, INT_MAX};
}

// The value read is put right in the store at once, so the next reader (another
// screen, the next run) never meets it again.
int PlayerPrefsHelper::InRange(const SaveKey& row, int stored) {
    const int value = std::clamp(stored, row.min, row.max);
    // A value already in range causes no log line and no write.
    if (value == stored) return value;
    Log::Write(std::string("prefs: \"") + row.text + "\" held " + std::to_string(stored) + ", outside " +
               std::to_string(row.min) + ".." + std::to_string(row.max) + "; stored it as " + std::to_string(value));
    Prefs().SetInt(row.text, value);
    return value;
}

}  // namespace sf

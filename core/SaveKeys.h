#pragma once
// The one table of what the game keeps in the preference store. Reading, writing,
// cleaning a run's resources, range checks, the kill test hook and the developer
// overlay all walk it; no other code spells a key's text.
#include <span>
#include <string_view>

#include "core/GamePrefsKeys.h"

namespace sf {

// How long a value means something: a run's resources are deleted when a level is
// lost or the player dies; the game's progress stays until the save is removed.
enum class KeyLifetime { Run, Game };

struct SaveKey {
    GamePrefsKeys key;
    const char* text;  // the stored key text; never changes between releases
    int min, max;      // the values it can mean; anything else is clamped
    KeyLifetime lifetime;
    int defaultValue;  // what an absent key reads as
};

class SaveKeys {
public:
    static std::span<const SaveKey> All();
    // The row of `key`; null for a number outside the enumeration.
    static const SaveKey* Find(GamePrefsKeys key);
    // The row whose text is `text`; null for a key the game does not use.
    static const SaveKey* FindText(std::string_view text);
};

}  // namespace sf

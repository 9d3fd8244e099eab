// The player's rounds between levels live in the saved preferences under the run's
// ammunition key; registered once, when the game starts.
#include "core/AmmoStore.h"
#include "core/PlayerPrefsHelper.h"

namespace sf {
namespace {

class PrefsAmmoStore final : public AmmoStore {
public:
    int Load(int fallback) override {
        return PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Ammo, fallback);
    }
    void Save(int rounds) override { PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Ammo, rounds); }
};

PrefsAmmoStore store;
const bool registered = [] {
    AmmoStore::Register(&store);
    return true;
}();

}  // namespace
}  // namespace sf

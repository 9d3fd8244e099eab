#include "flow/PlayerPrefsHelper.h"

#include "platform/PrefsStore.h"

namespace sf {

int PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys key, int defaultValue) {
    PrefsStore& store = Prefs();
    const std::string text = KeyText(key);
    if (store.HasKey(text)) return store.GetInt(text, defaultValue);
    store.SetInt(text, defaultValue);
    return defaultValue;
}

void PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys key, int value) { Prefs().SetInt(KeyText(key), value); }

void PlayerPrefsHelper::DeletePrefsKey(GamePrefsKeys key) { Prefs().DeleteKey(KeyText(key)); }

const char* PlayerPrefsHelper::KeyText(GamePrefsKeys key) {
    switch (key) {
        case GamePrefsKeys::TotalGameMoney: return "TotalGameMoney";
        case GamePrefsKeys::Player_Health: return "Player_Health";
        case GamePrefsKeys::Player_Ammo: return "Player_Ammo";
        case GamePrefsKeys::Player_Score: return "Player_Score";
        case GamePrefsKeys::Player_Weapon: return "Player_Weapon";
        case GamePrefsKeys::Player_Weapon_unlocked: return "Player_Weapon_unlocked";
        case GamePrefsKeys::CurrentLevel: return "CurrentLevel";
    }
    return "";
}

}  // namespace sf

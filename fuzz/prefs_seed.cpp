// Writes a small preference store like the game's, as the prefs target's first input.
#include <cstdio>

#include "core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_seed FILE\n");
        return 2;
    }
    sf::Log::SetEcho(false);
    auto store = sf::PrefsStore::Open(argv[1]);
    auto set = [&](sf::GamePrefsKeys key, int value) { store->SetInt(sf::SaveKeys::Find(key)->text, value); };
    set(sf::GamePrefsKeys::TotalGameMoney, 120);
    set(sf::GamePrefsKeys::CurrentLevel, 2);
    set(sf::GamePrefsKeys::Player_Health, 3);
    set(sf::GamePrefsKeys::Player_Weapon_unlocked, 1);
    return 0;
}

// Writes a small preference store like the game's, as the prefs target's first input.
#include <cstdio>

#include "platform/Log.h"
#include "platform/PrefsStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_seed FILE\n");
        return 2;
    }
    sf::Log::SetEcho(false);
    auto store = sf::PrefsStore::Open(argv[1]);
    store->SetInt("TotalGameMoney", 120);
    store->SetInt("CurrentLevel", 2);
    store->SetInt("Player_Health", 3);
    store->SetInt("Player_Weapon_unlocked", 1);
    return 0;
}

// What one preference write costs: every shot fired writes "Player_Ammo", so a write
// must stay well under 50 us on the frame thread. The store lives in a file under /tmp,
// as it would in the user's data folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace {

class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = "/tmp/slowfire-bench-prefs-XXXXXX";
        if (mkdtemp(pattern.data())) root = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string File() const { return root + "/prefs.sqlite"; }

private:
    std::string root;
};

void BM_PrefsSetInt(benchmark::State& state) {
    sf::Log::SetEcho(false);
    BenchFolder folder;
    auto store = sf::PrefsStore::Open(folder.File());
    if (store->InMemory()) state.SkipWithError("the bench store fell back to memory");
    // A store of realistic size: the game's handful of keys.
    for (const char* key : {"TotalGameMoney", "CurrentLevel", "Player_Health", "Player_Score", "Player_Weapon",
                            "Player_Weapon_unlocked", "BossCounter", "Level", "GDPR_Accepted"})
        store->SetInt(key, 1);
    int ammo = 0;
    for (auto _ : state) store->SetInt("Player_Ammo", ++ammo);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    sf::Log::SetEcho(false);
    BenchFolder folder;
    auto store = sf::PrefsStore::Open(folder.File());
    store->SetInt("Player_Ammo", 30);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Player_Ammo"));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// What one preference write costs: every shot fired writes the ammunition count, so a write
// must stay well under 50 us on the frame thread. The store lives in a file under /tmp,
// as it would in the user's data folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/PrefsStore.h"

namespace {

constexpr const char* kAmmoKey = "ammo";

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
    // A store of realistic size: the game keeps ten keys (their texts live in the game's
    // key table; the cost of a write does not depend on them).
    for (int i = 0; i < 9; ++i) store->SetInt("key" + std::to_string(i), 1);
    int ammo = 0;
    for (auto _ : state) store->SetInt(kAmmoKey, ++ammo);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    sf::Log::SetEcho(false);
    BenchFolder folder;
    auto store = sf::PrefsStore::Open(folder.File());
    store->SetInt(kAmmoKey, 30);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(kAmmoKey));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

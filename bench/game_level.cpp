// The game's own budgets: building a level from its template, and the simulation cost
// of a frame while the bot plays the busiest level (median and 99th percentile).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/Autoplay.h"
#include "app/GameEngine.h"
#include "core/GameCfg.h"
#include "core/PlayerPrefsHelper.h"
#include "flow/ConfigsInstaller.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelsManager.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"

namespace sf {
namespace {

std::unique_ptr<app::GameEngine> OpenGame() {
    Log::SetEcho(false);
    app::GameEngineOptions go;
    auto game = app::CreateGameEngine(go);
    if (!Scenes().LoadSceneNow("GameScene")) throw std::runtime_error("cannot open GameScene");
    return game;
}

// The level of the list with the most objects.
int BusiestLevel(GameManager& gm, const GameCfg& cfg) {
    (void)gm;
    int best = 0;
    size_t most = 0;
    for (size_t i = 0; i < cfg.levelList.size(); ++i) {
        size_t n = 0;
        cfg.levelList[i]->root->ForEachInHierarchy([&](GameObject&) { ++n; });
        if (n > most) {
            most = n;
            best = int(i);
        }
    }
    return best;
}

const GameCfg& Config() {
    return AssetDatabase::LoadOrThrow<ConfigsInstaller>("config/game_settings.json")->gameSetting;
}

void BM_BuildLevel(benchmark::State& state) {
    auto game = OpenGame();
    auto* gm = FindObjectOfType<GameManager>();
    int level = BusiestLevel(*gm, Config());
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::CurrentLevel, level);
    for (auto _ : state) {
        benchmark::DoNotOptimize(gm->LevelsManager()->BuildCurrentLevel());
        state.PauseTiming();
        game->engine->scene().FlushDestroyed();  // the previous level goes at the end of the frame
        state.ResumeTiming();
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void BM_PlayBusiestLevel(benchmark::State& state) {
    auto game = OpenGame();
    auto* gm = FindObjectOfType<GameManager>();
    int level = BusiestLevel(*gm, Config());
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::CurrentLevel, level);
    gm->Replay();  // rebuild at the busiest level
    auto& bot = game->engine->AddSystem<app::AutoplayBot>();
    (void)bot;
    std::vector<double> samples;
    samples.reserve(1 << 16);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game->engine->Frame(1.f / 60.f);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    app::FrameTimes t = app::FrameTimes::From(samples);
    state.counters["median_ms"] = t.median;
    state.counters["p99_ms"] = t.p99;
    state.counters["max_ms"] = t.max;
    state.counters["level"] = level;
}
// One level attempt and its result screen: about 40 s of play at 60 frames a second.
BENCHMARK(BM_PlayBusiestLevel)->Iterations(2400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf

BENCHMARK_MAIN();

// The renderer's budget in the game itself: each of the four levels played by the bot
// for 15 s at the phone's 540x960 with the full look (toon light, rim, sky, and the
// depth of field of every slow motion), drawn offscreen on whatever GL the machine has.
// Reports the most draw calls any frame took, the median and 99th-percentile time of
// a whole frame (simulation and drawing, the GPU finished), and the triangles drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/Autoplay.h"
#include "app/Headless.h"
#include "bench/RenderedGame.h"

namespace sf {
namespace {

void BM_DrawLevel(benchmark::State& state) {
    const int level = int(state.range(0));
    bench::RenderedGame run(level);
    auto& game = run.game;
    auto& context = *run.context;
    auto& renderer = *run.renderer;
    game->engine->AddSystem<app::AutoplayBot>();

    std::vector<double> samples;
    int mostCalls = 0;
    long mostTriangles = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game->engine->Frame(1.f / 60.f);
        context.Finish();
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mostCalls = std::max(mostCalls, renderer.stats().drawCalls);
        mostTriangles = std::max(mostTriangles, renderer.stats().triangles);
    }
    app::FrameTimes t = app::FrameTimes::From(samples);
    state.counters["level"] = level + 1;
    state.counters["draw_calls_max"] = mostCalls;
    state.counters["triangles_max"] = double(mostTriangles);
    state.counters["median_ms"] = t.median;
    state.counters["p99_ms"] = t.p99;
}
BENCHMARK(BM_DrawLevel)->DenseRange(0, 3)->Iterations(900)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sf

BENCHMARK_MAIN();

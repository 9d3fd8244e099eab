// What scripted taps cost: a tap must cost the same however many others are waiting,
// so a script of any length, or thousands of taps on one frame, cannot stall a frame.
//   BM_TapsOnOneFrame/N: N taps pressed in one frame and released in the next; the
//     time per tap (the "per_tap" counter) should not grow with N.
//   BM_FrameWithLongScript/N: a frame while N taps wait further down the script, one
//     tap consumed per frame; the time per frame should not grow with N.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/input/Input.h"

namespace {

void BM_TapsOnOneFrame(benchmark::State& state) {
    const int taps = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        sf::Engine engine;
        sf::Input& input = sf::GetInput();
        for (int i = 0; i < taps; ++i) input.script().AddTap(1, {float(i % 540), float(i % 960)});
        state.ResumeTiming();
        engine.Step(2);  // pressed, then released
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.counters["per_tap"] =
        benchmark::Counter(double(taps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(taps);
}
BENCHMARK(BM_TapsOnOneFrame)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->Complexity();

void BM_FrameWithLongScript(benchmark::State& state) {
    const int taps = int(state.range(0));
    sf::Engine engine;
    sf::Input& input = sf::GetInput();
    // Two frames a tap: pressed in one, released in the next.
    for (int i = 0; i < taps; ++i) input.script().AddTap(1 + 2ull * unsigned(i), {270, 480});
    for (auto _ : state) {
        if (input.script().pendingCount() == 0) {
            state.PauseTiming();
            for (int i = 0; i < taps; ++i)
                input.script().AddTap(engine.time().frameCount + 1 + 2ull * unsigned(i), {270, 480});
            state.ResumeTiming();
        }
        engine.Step();
    }
    state.SetComplexityN(taps);
}
BENCHMARK(BM_FrameWithLongScript)->RangeMultiplier(8)->Range(64, 262144)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();

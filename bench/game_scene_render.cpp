// What drawing one level costs a phone-sized screen, with all of it on one thread:
// level9 (list index 10, the level the renderer's budget is set on) played by the
// perfect bot from its build to its end at 540x960, every frame drawn offscreen and
// finished. With Mesa's llvmpipe and LP_NUM_THREADS=0 (set here unless the caller set
// it) the rasteriser runs inside glFinish on this thread, so a frame's time is all the
// rendering work a phone's GPU would have to do, plus the simulation (under 0.1 ms).
//
// Reports the mean frame over the whole run and over the sharp and the blurred (slow
// motion, depth of field) frames apart, the CPU time Render() took to issue a frame,
// and the most draw calls and triangles of any frame. The same source builds against
// older commits of the engine, so a change can be compared with what came before it:
//
//   LP_NUM_THREADS=0 build-bench/game_scene_render
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/Autoplay.h"
#include "bench/RenderedGame.h"

namespace sf {
namespace {

constexpr int kLevelIndex = 10;   // level9.json
constexpr int kFrameCap = 20000;  // a run that never ends stops here

struct Sums {
    double ms = 0;
    int frames = 0;
    void Add(double x) {
        ms += x;
        ++frames;
    }
    double Mean() const { return frames ? ms / frames : 0; }
};

void BM_RenderLevel9SingleThread(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "0", 0);  // before the GL driver starts
    bench::RenderedGame run(kLevelIndex);
    auto& bot = run.game->engine->AddSystem<app::AutoplayBot>();
    GraphicsContext& context = *run.context;
    Renderer& renderer = *run.renderer;

    Sums all, sharp, blurred;
    double issueMs = 0;
    int mostCalls = 0;
    long mostTriangles = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrameCap && !bot.moment().ended; ++frame) {
            auto start = std::chrono::steady_clock::now();
            run.game->engine->Frame(1.f / 60.f);
            context.Finish();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            all.Add(ms);
            (Graphics().lastFrame().depthOfField.enabled ? blurred : sharp).Add(ms);
            issueMs += renderer.stats().cpuMs;
            mostCalls = std::max(mostCalls, renderer.stats().drawCalls);
            mostTriangles = std::max(mostTriangles, renderer.stats().triangles);
        }
    }
    state.counters["frames"] = all.frames;
    state.counters["blurred_frames"] = blurred.frames;
    state.counters["frame_ms"] = all.Mean();
    state.counters["sharp_ms"] = sharp.Mean();
    state.counters["blurred_ms"] = blurred.Mean();
    state.counters["issue_ms"] = all.frames ? issueMs / all.frames : 0;
    state.counters["draw_calls_max"] = mostCalls;
    state.counters["triangles_max"] = double(mostTriangles);
    state.SetLabel(std::string("LP_NUM_THREADS=") + std::getenv("LP_NUM_THREADS"));
}
BENCHMARK(BM_RenderLevel9SingleThread)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sf

BENCHMARK_MAIN();

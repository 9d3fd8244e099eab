// The renderer on a 300-object level at the phone's 540x960, offscreen: boxes of
// several colours on a floor, the sun with shadows, a few point lights. Reports draw
// calls, triangles, the CPU time Render() takes to issue the frame, and (as the
// benchmark's own time) the whole frame including the software rasteriser. The look's
// effects are measured one at a time against the plain frame, then all together.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/Log.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"

namespace {

using namespace sf;

struct Level {
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<Renderer> renderer;
    RenderFrame frame;
};

Mat4 Place(Vec3 position, Vec3 scale, float yawDegrees) {
    return glm::translate(Mat4(1.f), position) * glm::mat4_cast(math::Euler({0, yawDegrees, 0})) *
           glm::scale(Mat4(1.f), scale);
}

void BuildLevel(RenderFrame& frame) {
    frame.camera.position = {0, 6, -8};
    frame.camera.rotation = math::Euler({25, 0, 0});
    frame.camera.viewportSize = {540, 960};
    frame.sun.shadows = true;
    const Color colors[] = {{0.8f, 0.3f, 0.25f, 1},
                            {0.3f, 0.6f, 0.85f, 1},
                            {0.85f, 0.75f, 0.3f, 1},
                            {0.45f, 0.75f, 0.4f, 1},
                            {0.6f, 0.6f, 0.65f, 1}};
    frame.meshes.push_back({kPlaneMesh, Place({0, 0, 20}, {4, 1, 5}, 0), {0.5f, 0.55f, 0.5f, 1}});
    for (int i = 0; i < 300; ++i) {
        int column = i % 15, row = i / 15;
        float height = 0.5f + float((i * 7) % 5) * 0.4f;
        Vec3 position{float(column) * 1.6f - 11.2f, height * 0.5f, float(row) * 2.f};
        frame.meshes.push_back({kBoxMesh, Place(position, {1, height, 1}, float(i * 37 % 90)), colors[i % 5]});
    }
    const Color lightColors[] = {{1, 0.6f, 0.3f, 1}, {0.4f, 0.6f, 1, 1}, {1, 0.3f, 0.8f, 1}, {0.5f, 1, 0.5f, 1}};
    for (int i = 0; i < 4; ++i)
        frame.pointLights.push_back(
            {true, {float(i) * 5.f - 7.5f, 1.5f, 4.f + float(i) * 3.f}, lightColors[i], 1.5f, 6});
}

Level& TheLevel() {
    static Level level = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GraphicsContext::TuneHeapForRendering();
        Log::SetEcho(false);
        Level l;
        GraphicsSettings settings;
        settings.visible = false;
        settings.vsync = false;
        l.context = std::make_unique<GraphicsContext>(settings);
        l.renderer = std::make_unique<Renderer>();
        BuildLevel(l.frame);
        return l;
    }();
    return level;
}

// The look's effects, each one a switch of the frame.
enum Effect : int {
    kPlain = 0,
    kDepthOfField = 1,
    kToonBands = 2,  // banded sun and the cool fill
    kRim = 4,        // rim light on a third of the objects, as on the characters
    kSky = 8,        // the gradient sky
    kRounded = 16,   // rounded boxes instead of a third of the boxes, as for people
    kFullLook = kToonBands | kRim | kSky | kRounded,
};

void SetEffects(RenderFrame& frame, int effects) {
    frame.depthOfField = {(effects & kDepthOfField) != 0, 8.f, 6.f};
    frame.toon = {};
    if (effects & kToonBands) {
        frame.toon.bands = 3;
        frame.toon.fill = {0.16f, 0.24f, 0.44f, 1};
    }
    frame.sky.enabled = (effects & kSky) != 0;
    for (size_t i = 1; i < frame.meshes.size(); ++i) {
        frame.meshes[i].rim = (effects & kRim) && i % 3 == 0 ? 0.7f : 0.f;
        frame.meshes[i].mesh = (effects & kRounded) && i % 3 == 0 ? kRoundedBoxMesh : kBoxMesh;
    }
}

void RenderLevel(benchmark::State& state, int effects) {
    Level& level = TheLevel();
    SetEffects(level.frame, effects);
    double cpuMs = 0;
    int frames = 0;
    for (auto _ : state) {
        // Sway the camera a little so no frame is a copy of the last.
        level.frame.camera.position.x = float(frames % 60) * 0.02f;
        level.renderer->Render(level.frame);
        level.context->Finish();
        cpuMs += level.renderer->stats().cpuMs;
        ++frames;
    }
    const FrameStats& stats = level.renderer->stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = double(stats.triangles);
    state.counters["render_cpu_ms"] = frames ? cpuMs / frames : 0;
}

void BM_Render300Objects(benchmark::State& state) { RenderLevel(state, kPlain); }
void BM_Render300ObjectsDepthOfField(benchmark::State& state) { RenderLevel(state, kDepthOfField); }
void BM_Render300ObjectsToonBands(benchmark::State& state) { RenderLevel(state, kToonBands); }
void BM_Render300ObjectsRim(benchmark::State& state) { RenderLevel(state, kRim); }
void BM_Render300ObjectsSky(benchmark::State& state) { RenderLevel(state, kSky); }
void BM_Render300ObjectsRounded(benchmark::State& state) { RenderLevel(state, kRounded); }
void BM_Render300ObjectsFullLook(benchmark::State& state) { RenderLevel(state, kFullLook); }
void BM_Render300ObjectsFullLookDepthOfField(benchmark::State& state) { RenderLevel(state, kFullLook | kDepthOfField); }

// The shared machine's load drifts over seconds, so effects timed one after another
// differ by more than they cost. This one renders every variant in turn, each
// iteration, and reports each one's mean frame time next to the plain frame's.
void BM_LookEffectCosts(benchmark::State& state) {
    Level& level = TheLevel();
    struct Variant {
        const char* name;
        int effects;
        double ms = 0;
    };
    Variant variants[] = {{"plain_ms", kPlain},
                          {"toon_bands_ms", kToonBands},
                          {"rim_ms", kRim},
                          {"sky_ms", kSky},
                          {"rounded_ms", kRounded},
                          {"depth_of_field_ms", kDepthOfField},
                          {"full_look_ms", kFullLook},
                          {"full_look_dof_ms", kFullLook | kDepthOfField}};
    int frames = 0;
    for (auto _ : state) {
        level.frame.camera.position.x = float(frames % 60) * 0.02f;
        for (Variant& v : variants) {
            SetEffects(level.frame, v.effects);
            auto start = std::chrono::steady_clock::now();
            level.renderer->Render(level.frame);
            level.context->Finish();
            v.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        ++frames;
    }
    for (const Variant& v : variants) state.counters[v.name] = frames ? v.ms / frames : 0;
}
BENCHMARK(BM_LookEffectCosts)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK(BM_Render300Objects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render300ObjectsDepthOfField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render300ObjectsToonBands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render300ObjectsRim)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render300ObjectsSky)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render300ObjectsRounded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render300ObjectsFullLook)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render300ObjectsFullLookDepthOfField)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The engine core's budgets: instantiating a 300-object template (goal under 2 ms) and
// the allocations of a steady frame of a 500-object scene (goal: none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Template.h"

using sf::bench::allocations;

namespace sf {
namespace {

// A component with a little of everything a real one has: fields, a reference, a
// per-frame step.
class Spinner : public Component {
    SF_COMPONENT(Spinner)
public:
    float speed = 90;
    Ref<GameObject> target;
    std::vector<int> numbers{1, 2, 3};
    template <class V>
    void Visit(V& v) {
        v("speed", speed);
        v("target", target);
        v("numbers", numbers);
    }
    void Update() override { transform().Rotate({0, speed * Time().deltaTime, 0}); }
};

// A template of `count` objects: a root with groups of ten, each child with a Spinner
// that refers to its group.
std::shared_ptr<Template> MakeTemplate(int count) {
    auto t = std::make_shared<Template>();
    t->root = t->prototypes.CreateObject("Root");
    GameObject* group = nullptr;
    for (int i = 1; i < count; ++i) {
        if ((i - 1) % 10 == 0) {
            group = t->prototypes.CreateObject("Group", &t->root->transform());
            continue;
        }
        GameObject* o = t->prototypes.CreateObject("Part", &group->transform());
        o->transform().SetLocalPosition({float(i), 0, 0});
        auto* s = static_cast<Spinner*>(o->AttachWithoutHandlers(std::make_unique<Spinner>()));
        s->target = Ref<GameObject>(group);
    }
    return t;
}

// A new copy each time: the scene is unloaded between copies, which drops the kept ones.
void BM_InstantiateTemplate300(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    auto t = MakeTemplate(300);
    for (auto _ : state) {
        GameObject* copy = Instantiate(*t, {0, 0, 0}, math::Identity());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        engine.UnloadScene(false);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(engine.scene().ObjectCount() + 300);
}
BENCHMARK(BM_InstantiateTemplate300)->Unit(benchmark::kMillisecond);

// A destroyed copy handed out again: the template's values copied back in place.
void BM_InstantiateTemplate300Recycled(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    auto t = MakeTemplate(300);
    long before = 0, copies = 0;
    for (auto _ : state) {
        if (copies == 1) before = allocations.load();
        GameObject* copy = Instantiate(*t, {0, 0, 0}, math::Identity());
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        engine.scene().Destroy(copy);
        engine.scene().FlushDestroyed();
        ++copies;
        state.ResumeTiming();
    }
    // The Spinner's own vector is copied anew with it, like in a new copy.
    state.counters["allocs_per_copy"] = copies > 1 ? double(allocations.load() - before) / double(copies - 1) : 0;
}
BENCHMARK(BM_InstantiateTemplate300Recycled)->Unit(benchmark::kMillisecond);

void BM_SteadyFrame500(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    auto t = MakeTemplate(500);
    Instantiate(*t, {0, 0, 0}, math::Identity());
    engine.Step(10);  // let every Start run and every list reach its size
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        engine.Frame(1.f / 60.f);
        ++frames;
    }
    state.counters["allocationsPerFrame"] = double(allocations.load() - before) / double(frames);
}
BENCHMARK(BM_SteadyFrame500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf

BENCHMARK_MAIN();

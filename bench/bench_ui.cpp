// What the interface costs a frame for a busy in-game screen: 3 canvases, 150 widgets
// (rows of hearts and boss-bar points in layout groups, texts, buttons, filled bars).
// Layout runs twice a frame (before the press dispatch and before drawing) and every
// "is this finger over the interface" asks for a hit test. Goals: a layout under
// 100 us, a hit test under 1 us, no allocation in a steady frame.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include <nlohmann/json.hpp>

#include "platform/ContentLoader.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

using sf::bench::allocations;

namespace {

using nlohmann::json;

json Widget(const std::string& name, json rect, json extra = json::array()) {
    rect["type"] = "RectTransform";
    json components = json::array({rect});
    for (auto& c : extra) components.push_back(c);
    return {{"name", name}, {"components", components}};
}

json Row(const std::string& name, int count, float y) {
    json row = Widget(name, {{"anchoredPosition", {0, y}}, {"sizeDelta", {1000, 100}}},
                      {{{"type", "HorizontalLayoutGroup"}, {"spacing", 8}, {"childAlignment", "MiddleCenter"}}});
    for (int i = 0; i < count; ++i)
        row["children"].push_back(
            Widget(name + std::to_string(i), {{"sizeDelta", {60, 60}}}, {{{"type", "Image"}, {"sprite", "heart"}}}));
    return row;
}

json Screen(int canvas) {
    json children = json::array();
    for (int r = 0; r < 3; ++r) children.push_back(Row("Row" + std::to_string(r), 10, 600.f - 150.f * float(r)));
    for (int t = 0; t < 10; ++t) {
        json button = Widget("Button" + std::to_string(t),
                             {{"anchoredPosition", {0, -200.f - 60.f * float(t)}}, {"sizeDelta", {400, 50}}},
                             {{{"type", "Image"}, {"sprite", "roundedBox"}}, {{"type", "Button"}}});
        button["children"].push_back(Widget("Label",
                                            {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
                                            {{{"type", "Text"}, {"text", "Button"}}}));
        children.push_back(button);
    }
    return {{"name", "Canvas" + std::to_string(canvas)},
            {"components", {{{"type", "Canvas"}, {"sortingOrder", canvas}}}},
            {"children", children}};
}

struct Hud {
    Hud() {
        sf::Log::SetEcho(false);
        sf::Scene inert;
        std::vector<sf::ContentError> errors;
        json objects = json::array({Screen(0), Screen(1), Screen(2)});
        if (!sf::ContentLoader::LoadSceneJson({{"objects", objects}}, "bench.json", inert, errors)) std::abort();
        for (sf::GameObject* root : engine.scene().Adopt(inert)) engine.scene().Awaken(root);
        engine.Step(2);
    }
    sf::Engine engine;
    sf::ui::UiSystem& ui = sf::ui::GetUi();
};

void BM_Layout(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) hud.ui.Layout();
    state.counters["elements"] = double(hud.ui.elements().size());
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

void BM_PointerOverInterface(benchmark::State& state) {
    Hud hud;
    sf::ui::EventSystem* events = sf::ui::EventSystem::current();
    float x = 0;
    for (auto _ : state) {
        x = x > 540 ? 0 : x + 7;
        benchmark::DoNotOptimize(events->RaycastObject({x, 480}));
    }
}
BENCHMARK(BM_PointerOverInterface);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Hud hud;
    long before = 0;
    for (auto _ : state) {
        before = allocations.load();
        hud.engine.Step();
        state.counters["allocations"] = double(allocations.load() - before);
    }
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

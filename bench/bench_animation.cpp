// What the animation update costs a frame for a busy level: 60 characters, each a
// hierarchy of 12 body parts running a looping clip (a rotation curve per part, a
// bobbing hips position, two footstep events), with shots cross-fading in and out
// of the run and a few transitions tested every frame.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"

namespace {

using nlohmann::json;

// Where each part hangs: index of its parent part (-1: the character's root).
struct Part {
    const char* name;
    int parent;
};
// A parent must stand before its children, because the benchmark creates the objects in this order
// and finds each parent by index among those already made. MakeClip's loop and the "parts" counter
// repeat the length, 12.
const Part kParts[] = {{"Hips", -1}, {"Spine", 0},    {"Chest", 1}, {"Head", 2},  {"ArmL", 2}, {"ForearmL", 4},
                       {"ArmR", 2},  {"ForearmR", 6}, {"LegL", 0},  {"ShinL", 8}, {"LegR", 0}, {"ShinR", 10}};

// Walks up the parent indices, putting each name in front, and leaves out the character's root.
// Part 5 goes 5, 4, 2, 1, 0 and gives "Hips/Spine/Chest/ArmL/ForearmL".
std::string PathOf(int part) {
    std::string path = kParts[part].name;
    for (int p = kParts[part].parent; p >= 0; p = kParts[p].parent) path = std::string(kParts[p].name) + "/" + path;
    return path;
}

// Builds the clip as a JSON document in memory and passes it through FromJson; a rejected document
// throws with the collected errors.
std::shared_ptr<sf::AnimationClip> MakeClip(float length, float swing, bool loop) {
    json curves = json::array();
    for (int i = 0; i < 12; ++i) {
        json keys = json::array();
        for (int k = 0; k <= 4; ++k) {
            // Even keys take -swing and odd ones +swing, so keys 0 and 4 agree and a looping clip
            // closes without a jump. The last factor gives a third, two thirds or all of the
            // swing: with swing 30, part 1 alternates between -20 and 20.
            float s = (k % 2 ? swing : -swing) * float(i % 3 + 1) / 3;
            keys.push_back({{"time", length * float(k) / 4}, {"value", {s, float(i), 0}}});
        }
        curves.push_back({{"path", PathOf(i)}, {"property", "rotation"}, {"keys", keys}});
    }
    // Hips gets this curve besides its rotation; it starts and ends at height 1, so it loops
    // without a jump too.
    curves.push_back({{"path", "Hips"},
                      {"property", "position"},
                      {"keys",
                       {{{"time", 0}, {"value", {0, 1, 0}}},
                        {{"time", length / 2}, {"value", {0, 1.1, 0}}},
                        {{"time", length}, {"value", {0, 1, 0}}}}}});
    // The event times scale with the length: 0.2 and 0.6 for the run clip of 0.8. Their function
    // name must match the one FootSteps accepts.
    json doc = {
        {"length", length},
        {"loop", loop},
        {"curves", curves},
        {"events",
         {{{"time", length * 0.25f}, {"function", "FootStep"}}, {{"time", length * 0.75f}, {"function", "FootStep"}}}}};
    sf::ContentErrors errors;
    auto clip = sf::AnimationClip::FromJson(doc, "bench.clip.json", errors);
    if (!clip) throw std::runtime_error(sf::ToLines(errors));
    return clip;
}

// The clip names here must be keys of the benchmark's clips map. The benchmark sets only the Shoot
// and Jump triggers, never Death, so the "*" transition adds a condition to test without sending
// characters to Dead.
const char* kController = R"({
    "parameters": [ { "name": "Shoot", "kind": "trigger" }, { "name": "Jump", "kind": "trigger" },
                    { "name": "Death", "kind": "trigger" }, { "name": "NoWeapon", "kind": "bool" },
                    { "name": "WeaponAnimationNum", "kind": "int" } ],
    "states": [ { "name": "Run", "clip": "run" }, { "name": "Shoot", "clip": "shoot" },
                { "name": "Jump", "clip": "jump" }, { "name": "Dead", "clip": "jump" } ],
    "transitions": [
      { "from": "*", "to": "Dead", "conditions": [ { "parameter": "Death" } ], "duration": 0.2 },
      { "from": "Run", "to": "Jump", "conditions": [ { "parameter": "Jump" }, { "parameter": "NoWeapon", "value": false } ] },
      { "from": "Run", "to": "Shoot", "duration": 0.1,
        "conditions": [ { "parameter": "Shoot" }, { "parameter": "WeaponAnimationNum", "mode": "less", "value": 4 } ] },
      { "from": "Shoot", "to": "Run", "hasExitTime": true, "exitTime": 1, "duration": 0.1 },
      { "from": "Jump", "to": "Run", "hasExitTime": true, "exitTime": 1, "duration": 0.15 } ] })";

class FootSteps : public sf::Component {
    SF_COMPONENT(FootSteps)
public:
    int steps = 0;
    bool InvokeOperation(std::string_view op) override {
        if (op != "FootStep") return false;
        ++steps;
        return true;
    }
};

void BM_Animate60Characters(benchmark::State& state) {
    sf::Log::SetEcho(false);
    sf::Engine engine;
    engine.AddSystem<sf::AnimationSystem>();
    std::map<std::string, std::shared_ptr<sf::AnimationClip>> clips = {
        {"run", MakeClip(0.8f, 30, true)}, {"shoot", MakeClip(0.3f, 10, false)}, {"jump", MakeClip(0.6f, 45, false)}};
    sf::ContentErrors errors;
    // Clip names are resolved from the map above instead of from files; a name missing there would
    // give a null clip.
    auto controller =
        sf::AnimatorController::FromText(kController, "bench.controller.json", errors,
                                         [&](const std::string& path, sf::ContentErrors&) { return clips[path]; });
    if (!controller) return state.SkipWithError(sf::ToLines(errors).c_str());

    std::vector<sf::Animator*> animators;
    for (int c = 0; c < 60; ++c) {
        sf::GameObject* root = engine.scene().CreateObject("Enemy");
        // Rows of ten, two units apart: character 23 stands at x 6, z 4.
        root->transform().SetPosition({float(c % 10) * 2, 0, float(c / 10) * 2});
        std::vector<sf::GameObject*> parts;
        for (const Part& p : kParts)
            parts.push_back(engine.scene().CreateObject(
                p.name, p.parent < 0 ? &root->transform() : &parts[size_t(p.parent)]->transform()));
        root->AddComponent<FootSteps>();
        auto* a = root->AddComponent<sf::Animator>();
        a->controller = sf::Asset<sf::AnimatorController>(controller, "bench.controller.json");
        animators.push_back(a);
    }
    // Hashed once, outside the timed loop, so the frames don't pay for the string lookup.
    static const int kShoot = sf::Animator::StringToHash("Shoot");
    static const int kJump = sf::Animator::StringToHash("Jump");
    engine.Step(2);  // bound and running

    size_t next = 0;
    for (auto _ : state) {
        // A few characters fire or jump every frame, so cross-fades are always under way.
        animators[next % 60]->SetTrigger(kShoot);
        // As 7 and 60 share no factor, the jumps reach all 60 characters in 60 frames, in another
        // order than the shots: 3, 10, 17 against 0, 1, 2. The two indices never coincide in a
        // frame. Both moduli must not exceed the number of animators.
        animators[(next * 7 + 3) % 60]->SetTrigger(kJump);
        ++next;
        engine.Step();
    }
    state.counters["characters"] = 60;
    state.counters["parts"] = 60 * 12;
}
// The reported time is for a whole engine step with all characters, not for one of them.
BENCHMARK(BM_Animate60Characters)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#include "app/Headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Autoplay.h"
#include "app/GameEngine.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/SceneManager.h"

namespace sf::app {

FrameTimes FrameTimes::From(std::vector<double> s) {
    FrameTimes t;
    if (s.empty()) return t;
    std::sort(s.begin(), s.end());
    t.median = s[s.size() / 2];
    t.p99 = s[std::min(s.size() - 1, size_t(std::ceil(0.99 * double(s.size()))) - 1)];
    t.max = s.back();
    return t;
}

uint64_t SceneDigest(const Scene& scene) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (auto& o : scene.objects()) {
        mix(o->name.data(), o->name.size());
        bool active = o->activeInHierarchy();
        mix(&active, 1);
        Vec3 p = o->transform().localPosition();
        Quat q = o->transform().localRotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
    }
    return h;
}

std::string FirstSceneName() {
    const BuildList* b = Scenes().Builds();
    if (!b || b->scenes().empty()) return {};
    const BuildScene* first = &b->scenes()[0];
    for (auto& s : b->scenes())
        if (s.number < first->number) first = &s;
    return first->name;
}

int RunHeadless(const Options& o) {
    GameEngineOptions go;
    go.headless = true;
    go.seed = o.seed;
    go.inMemoryPrefs = false;
    go.prefsPath = o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath;
    go.assetsRoot = o.assetsRoot;
    go.width = o.width;
    go.height = o.height;
    auto game = CreateGameEngine(go);
    Engine& engine = *game->engine;
    std::string startError;
    if (o.startLevel >= 0 && !StartAtLevel(o.startLevel, startError)) {
        std::fprintf(stderr, "slowfire: --start-level: %s\n", startError.c_str());
        return 2;
    }

    std::string scene = o.scene.empty() ? FirstSceneName() : o.scene;
    std::vector<std::string> errors;
    if (scene.empty() || !Scenes().LoadSceneNow(scene, &errors)) {
        std::fprintf(stderr, "slowfire: cannot start scene \"%s\"\n", scene.c_str());
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 2;
    }
    if (!o.tapsPath.empty()) {
        std::string tapError;
        if (!LoadScriptedTaps(engine, o.tapsPath, tapError)) {
            std::fprintf(stderr, "slowfire: %s\n", tapError.c_str());
            return 2;
        }
    }
    int frames = o.frames < 0 ? 600 : o.frames;
    std::vector<double> samples;
    samples.reserve(size_t(frames));
    int errorsBefore = Log::Count("Error in ");
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(1.f / 60.f);
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    FrameTimes t = FrameTimes::From(samples);
    std::printf("slowfire headless: scene=%s frames=%d seed=%u activeScene=%s objects=%zu handlerErrors=%d "
                "digest=%016llx frameMs median=%.3f p99=%.3f max=%.3f\n",
                scene.c_str(), frames, o.seed, Scenes().ActiveSceneName().c_str(), engine.scene().ObjectCount(),
                Log::Count("Error in ") - errorsBefore, (unsigned long long)SceneDigest(engine.scene()), t.median,
                t.p99, t.max);
    return 0;
}

}  // namespace sf::app

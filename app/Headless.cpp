/*
 * Runs a session for a set number of frames without a window and prints one line of results.
 * Opening and starting the session come first, then the timed frame loop, then the digest and the
 * time summary, both read while the session still holds the engine. The digest lets two runs be
 * compared by one number.
 */
#include "app/Headless.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/FrameTimeHistogram.h"
#include "app/GameEngine.h"
#include "app/GameSession.h"
#include "platform/SceneManager.h"

namespace sf::app {

FrameTimes FrameTimes::From(std::vector<double> s) {
    FrameTimes t;
    if (s.empty()) return t;
    std::sort(s.begin(), s.end());
    t.median = s[s.size() / 2];
    // The smallest sample with at least 99 % of the samples at or below it: 10 samples give
    // ceil(9.9) - 1 = 9, the last one.
    t.p99 = s[std::min(s.size() - 1, size_t(std::ceil(0.99 * double(s.size()))) - 1)];
    t.max = s.back();
    return t;
}

// Each byte is xored in and then multiplied, so the order of the objects counts as well as their
// values. Poses are hashed as raw bytes: the slightest float difference changes the result.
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
    // On equal numbers the earlier entry stays, as the comparison is strict.
    for (auto& s : b->scenes())
        if (s.number < first->number) first = &s;
    return first->name;
}

int RunHeadless(const Options& o) {
    std::string error;
    auto session = GameSession::Open(o, error);
    if (!session || !session->Start(error)) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        return 2;
    }
    Engine& engine = session->engine();
    // A negative count means the default of 600; 0 runs no frame and reports zero times.
    int frames = o.frames < 0 ? 600 : o.frames;
    FrameTimeHistogram times;
    for (int i = 0; i < frames; ++i) {
        auto start = std::chrono::steady_clock::now();
        engine.Frame(1.f / 60.f);
        times.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    FrameTimes t = times.Summary();
    std::printf(
        "slowfire headless: scene=%s frames=%d seed=%u activeScene=%s objects=%zu handlerErrors=%lld "
        "digest=%016llx frameMs median=%.3f p99=%.3f max=%.3f\n",
        session->sceneName().c_str(), frames, o.seed, Scenes().ActiveSceneName().c_str(), engine.scene().ObjectCount(),
        session->HandlerErrors(), (unsigned long long)SceneDigest(engine.scene()), t.median, t.p99, t.max);
    return 0;
}

}  // namespace sf::app

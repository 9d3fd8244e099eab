#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/Log.h"

namespace sf {

namespace {
Engine* current = nullptr;
constexpr float kMaxFrameTime = 1.f / 3.f;
// A frame never runs more physics steps than this, so a stall cannot snowball.
constexpr int kMaxStepsPerFrame = 8;
std::atomic<long long> handlerErrors{0};
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)), previous_(current) { current = this; }

Engine::~Engine() {
    // Systems may reach the scene while they go (physics bodies, audio voices), so
    // the scene goes first, then the systems, newest first.
    scene_.Clear(false);
    while (!systems_.empty()) systems_.pop_back();
    // An engine that is no longer current leaves the pointer alone, so a newer one stays in
    // charge.
    if (current == this) current = previous_;
}

Engine& Engine::Get() {
    if (!current) throw ConfigurationError("no engine: create an sf::Engine before using scene services");
    return *current;
}

bool Engine::Exists() { return current != nullptr; }

long long Engine::HandlerErrorCount() { return handlerErrors.load(); }

void Engine::ReportHandlerError(const Component* c, const char* handler, const char* what) {
    ++handlerErrors;
    std::string line = "Error in ";
    // A null or dead component must not be asked for its object or type name, so the line falls
    // back to a general phrase.
    if (c && c->IsAlive()) {
        line += "object '" + c->gameObject().name + "' component " + c->TypeName();
    } else {
        line += "a destroyed component";
    }
    line += std::string(" handler ") + handler + ": " + what;
    Log::Write(line);
}

void Engine::Frame(float unscaledDt) {
    FrameTime& t = time_;
    t.unscaledDeltaTime = std::clamp(unscaledDt, 0.f, kMaxFrameTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.unscaledTime += t.unscaledDeltaTime;
    t.time += t.deltaTime;
    ++t.frameCount;

    ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
    RunFixedSteps();
    scene_.RunStarts();
    scene_.RunUpdates();
    routines_.ResumeFrameWaits();
    ForEachSystem([](EngineSystem& s) { s.AfterUpdate(); });
    scene_.RunLateUpdates();
    ForEachSystem([](EngineSystem& s) { s.AfterLateUpdate(); });
    // What the frame's steps destroyed is gone before the picture is drawn: a level
    // replaced by the next one, or a crate by its boards, is never drawn beside its
    // successor. End-of-frame routines may destroy more; that goes straight after them.
    scene_.FlushDestroyed();
    ForEachSystem([](EngineSystem& s) { s.Render(); });
    routines_.ResumeEndOfFrame();
    scene_.FlushDestroyed();

    auto jobs = std::move(endOfFrameJobs_);
    endOfFrameJobs_.clear();
    for (auto& job : jobs) job();
}

void Engine::RunFixedSteps() {
    FrameTime& t = time_;
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && steps < kMaxStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        ForEachSystem([&](EngineSystem& s) { s.FixedStep(float(t.fixedDeltaTime)); });
        ++steps;
    }
    if (steps == kMaxStepsPerFrame) t.fixedAccumulator = std::min<double>(t.fixedAccumulator, t.fixedDeltaTime);
    if (steps > 0) ForEachSystem([](EngineSystem& s) { s.AfterFixedSteps(); });
    t.fixedAlpha = float(t.fixedAccumulator / t.fixedDeltaTime);
}

void Engine::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void Engine::UnloadScene(bool keepSurvivors) {
    // Systems hear of the unload while the scene's objects still exist.
    ForEachSystem([](EngineSystem& s) { s.BeforeSceneUnload(); });
    scene_.Clear(keepSurvivors);
}

FrameTime& Time() { return Engine::Get().time(); }
Scene& CurrentScene() { return Engine::Get().scene(); }
void Destroy(GameObject* obj) {
    if (obj && obj->scene()) obj->scene()->Destroy(obj);
}
void Destroy(Component* c) {
    if (c && c->IsAlive() && c->gameObject().scene()) c->gameObject().scene()->Destroy(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (obj) obj->transform().root()->gameObject().keepOnSceneLoad = true;
}

}  // namespace sf

#pragma once
// The engine: the live scene, the clock, the routine scheduler and the services
// (physics, rendering, audio, input, interface, animation) plugged in as systems.
// One frame runs in the order docs/ENGINE.md gives; `Frame(dt)` is the whole loop body.
//
// Game code reaches the engine through the free functions at the end (Time(),
// Instantiate(), Destroy(), FindWithTag() ...), which act on the current engine.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Routine.h"
#include "platform/Scene.h"

namespace sf {

class Template;

// The clock. Scaled frame time = unscaled (capped at 1/3 s) x timeScale.
struct FrameTime {
    float deltaTime = 0;  // scaled
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 1.f / 60.f;
    double time = 0;  // scaled, summed
    double unscaledTime = 0;
    unsigned long long frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the display allows
    double fixedAccumulator = 0;
    // Fraction of a fixed step the frame is past the last physics step (for
    // drawing moving bodies interpolated).
    float fixedAlpha = 0;
};

// A service the frame loop drives. Each hook runs at its place in the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}             // 1. input
    virtual void FixedStep(float /*dt*/) {}  // 2. physics, per fixed step
    virtual void AfterFixedSteps() {}        //    then trigger and contact dispatch
    virtual void AfterUpdate() {}            // 3. after per-frame steps (animation)
    virtual void AfterLateUpdate() {}        //    after late steps (interface layout)
    virtual void Render() {}                 // 4. drawing
    virtual void BeforeSceneUnload() {}      //    a scene is about to be replaced
};

// Keeps routines and resumes them at their waits.
class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle& handle);
    void StopOwnedBy(const Component* owner);
    // Resumes routines waiting for the next frame or for seconds that have passed.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    size_t RunningCount() const { return running_.size(); }

private:
    void Resume(RoutineState& s);
    bool Ready(const RoutineState& s, bool endOfFrame) const;
    void Compact();
    std::vector<std::shared_ptr<RoutineState>> running_;
    bool resuming_ = false;
};

struct EngineOptions {
    bool headless = true;
    std::string assetsRoot;  // empty: the source tree's assets/
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine (the most recently constructed one still alive).
    static Engine& Get();
    static bool Exists();

    const EngineOptions& options() const { return options_; }
    Scene& scene() { return scene_; }
    FrameTime& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }

    // Runs one frame of `unscaledDt` real seconds.
    void Frame(float unscaledDt);
    // Runs `frames` frames of 1/60 s each (tests and headless runs).
    void Step(int frames = 1, float dt = 1.f / 60.f);

    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* FindSystem() const;

    // Runs `f` as handler `handler` of component `c`: an error ends `f` only and is
    // logged with the object, the component and the handler.
    template <class F>
    static void Guard(const Component* c, const char* handler, F&& f);
    static void ReportHandlerError(const Component* c, const char* handler, const char* what);
    // Handler errors reported since the program started, in every engine and every
    // scene load. Kept apart from the log, whose memory copy is capped.
    static long long HandlerErrorCount();

    // Work to do at the end of this frame, after destruction (scene loads).
    void AtEndOfFrame(std::function<void()> job) { endOfFrameJobs_.push_back(std::move(job)); }
    // Tells every system a scene is going away, then clears the scene.
    void UnloadScene(bool keepSurvivors);

private:
    void RunFixedSteps();
    // By index: a service may be added on first use from inside another's hook.
    template <class F>
    void ForEachSystem(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }
    EngineOptions options_;
    Scene scene_{true};
    FrameTime time_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::function<void()>> endOfFrameJobs_;
    Engine* previous_ = nullptr;
};

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *sys;
    systems_.push_back(std::move(sys));
    return ref;
}

template <class T>
T* Engine::FindSystem() const {
    for (auto& s : systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

template <class F>
void Engine::Guard(const Component* c, const char* handler, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportHandlerError(c, handler, e.what());
    }
}

// --- The engine as game code sees it.
FrameTime& Time();
Scene& CurrentScene();
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
void Destroy(GameObject* obj);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);
inline GameObject* FindWithTag(std::string_view tag) { return CurrentScene().FindWithTag(tag); }
inline std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    return CurrentScene().FindGameObjectsWithTag(tag);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return CurrentScene().FindObjectOfType<T>(includeInactive);
}

}  // namespace sf

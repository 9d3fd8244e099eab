#pragma once
// Scene changes: by name or build number, now, at the end of the frame, or over
// several frames with progress. The scenes come from the build list
// (assets/build.json, see BuildList.h).
//
// A load parses the scene file into an inert scene and wires it (Container::
// InjectScene) while the current scene still runs; only a scene that parsed and
// injected without error replaces it. Any error is logged line by line and the
// current scene stays. The swap destroys every object not kept with
// DontDestroyOnLoad, moves the new objects into the live scene, names it, then runs
// the new objects' creation handlers, so each sees its injected members in Awake.
//
// Add one to the engine at start-up (engine.AddSystem<SceneManager>()); game code
// reaches it with sf::Scenes().
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/AsyncOperation.h"
#include "platform/BuildList.h"
#include "platform/Container.h"
#include "platform/Engine.h"

namespace sf {

class SceneManager : public EngineSystem {
public:
    SceneManager();
    ~SceneManager() override;

    // Replaces the current scene at the end of this frame. A later request in the
    // same frame replaces this one.
    void LoadScene(const std::string& name);
    void LoadScene(int number);
    // Replaces the current scene at once (start-up, tools, tests; not from inside a
    // component's handler, which would be destroyed under its own feet). Returns
    // false, with the reasons, when the current scene stays.
    bool LoadSceneNow(const std::string& name, std::vector<std::string>* errors = nullptr);
    bool LoadSceneNow(int number, std::vector<std::string>* errors = nullptr);
    // Reads, builds and wires `scene` into `inert` exactly as a load does, and stops
    // before the swap: nothing in it runs. False, with every mistake, when a load of
    // it would fail. For `slowfire --validate`.
    static bool Prepare(const BuildScene& scene, Scene& inert, Container& container, ContentErrors& errors);
    // Loads over the next frames (read, build, wire), then swaps at the end of a frame.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int number);

    const std::string& ActiveSceneName() const;
    // The last scene asked for by name with LoadScene, found or not, and how many such
    // requests there were: tools and tests see a request even when the scene is not
    // in the build list.
    const std::string& LastRequestedScene() const { return lastRequested_; }
    int SceneRequests() const { return requests_; }
    // The build list, read on first use and again when the assets folder changes.
    // Null (with the errors logged) when it cannot be read.
    const BuildList* Builds();
    // The running scene's container: its bindings live as long as the scene.
    Container* ActiveContainer() const { return container_.get(); }

    void BeginFrame() override;
    void BeforeSceneUnload() override;

private:
    struct LoadJob;
    std::optional<BuildScene> Find(const std::string& name, std::string& error);
    std::optional<BuildScene> Find(int number, std::string& error);
    void Queue(const std::optional<BuildScene>& scene, const std::string& error);
    bool LoadNow(const std::optional<BuildScene>& scene, const std::string& error, std::vector<std::string>* out);
    std::shared_ptr<AsyncOperation> StartAsync(const std::optional<BuildScene>& scene, const std::string& error);
    void Supersede(const BuildScene& by);
    void ScheduleEndOfFrame();
    void RunAtEndOfFrame();
    bool RunStage(LoadJob& job);
    void ReadStage(LoadJob& job);
    void BuildStage(LoadJob& job);
    void InjectStage(LoadJob& job);
    bool RunRemainingStages(LoadJob& job);
    void Fail(LoadJob& job);
    void Swap(LoadJob& job);

    BuildList builds_;
    std::string buildsRoot_;  // the assets folder builds_ was read from
    bool buildsRead_ = false;
    std::unique_ptr<LoadJob> pending_;
    bool endOfFrameScheduled_ = false;
    std::unique_ptr<Container> container_;
    std::string lastRequested_;
    int requests_ = 0;
};

// The engine's scene manager; a ConfigurationError when none was added.
SceneManager& Scenes();

}  // namespace sf

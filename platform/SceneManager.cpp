/*
 * Carries a scene load from request to running scene. A request is looked up in the build list,
 * then either runs at once or waits in pending_, which holds one job at a time. RunAtEndOfFrame
 * finishes waiting plain loads in one go, while BeginFrame moves pollable ones forward a stage per
 * frame until the swap is due. All paths go through RunStage, which calls Fail when a stage leaves
 * errors; the live scene and container_ stay untouched until Swap.
 */
#include "platform/SceneManager.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace sf {

namespace {
// A load runs in four steps; each completed step adds a quarter to the progress.
constexpr float kStageProgress = 0.25f;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The three steps of a load before the swap, shared by loads and Prepare.
bool ReadSceneFile(const BuildScene& scene, nlohmann::json& doc, ContentErrors& errors) {
    return JsonReader::ReadAsset(scene.file, doc, errors);
}
bool BuildSceneObjects(const BuildScene& scene, const nlohmann::json& doc, Scene& inert, ContentErrors& errors) {
    return ContentLoader::LoadSceneJson(doc, AssetDatabase::DisplayPath(scene.file), inert, errors);
}
bool InjectSceneObjects(const BuildScene& scene, Scene& inert, Container& container, ContentErrors& errors) {
    std::vector<std::string> problems;
    if (container.TryInjectScene(inert, problems)) return true;
    for (auto& line : problems)
        errors.push_back({AssetDatabase::DisplayPath(scene.file), "", "configuration error: " + line, {}});
    return false;
}
void AddLines(const ContentErrors& errors, std::vector<std::string>& lines) {
    for (auto& e : errors) lines.push_back(e.ToString());
}
}  // namespace

// The state a load carries between stages, so it can pause across frames. A non-empty errors list
// is also the failure signal that RunStage checks.
struct SceneManager::LoadJob {
    // Listed in running order: RunStage adds one to reach the next stage and computes progress
    // from the number, so adding a stage also means changing kStageProgress.
    enum class Stage { Read, Build, Inject, Swap, Done };
    BuildScene scene;
    std::shared_ptr<AsyncOperation> op;  // null when nobody polls the load
    Stage next = Stage::Read;
    nlohmann::json doc;
    Scene inert;  // the new scene's objects until the swap; nothing in it runs
    std::unique_ptr<Container> container = std::make_unique<Container>();
    std::vector<std::string> errors;
};

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

// --- Requests

void SceneManager::LoadScene(const std::string& name) {
    lastRequested_ = name;
    ++requests_;
    std::string error;
    auto scene = Find(name, error);
    Queue(scene, error);
}

void SceneManager::LoadScene(int number) {
    std::string error;
    auto scene = Find(number, error);
    Queue(scene, error);
}

bool SceneManager::LoadSceneNow(const std::string& name, std::vector<std::string>* errors) {
    std::string error;
    auto scene = Find(name, error);
    return LoadNow(scene, error, errors);
}

bool SceneManager::LoadSceneNow(int number, std::vector<std::string>* errors) {
    std::string error;
    auto scene = Find(number, error);
    return LoadNow(scene, error, errors);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    std::string error;
    auto scene = Find(name, error);
    return StartAsync(scene, error);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int number) {
    std::string error;
    auto scene = Find(number, error);
    return StartAsync(scene, error);
}

const std::string& SceneManager::ActiveSceneName() const { return Engine::Get().scene().name; }

// --- The build list

const BuildList* SceneManager::Builds() {
    // The cached list counts only for the folder it was read from. After a failed read buildsRead_
    // is false, so the next call tries again and logs the errors again.
    if (buildsRead_ && buildsRoot_ == AssetDatabase::Root()) return &builds_;
    std::vector<ContentError> errors;
    buildsRead_ = builds_.Load(BuildList::kDefaultPath, errors);
    buildsRoot_ = AssetDatabase::Root();
    for (auto& e : errors) Log::Write(e.ToString());
    return buildsRead_ ? &builds_ : nullptr;
}

// Returns a copy, so a waiting job does not depend on builds_, which Builds() may load again in
// the meantime.
std::optional<BuildScene> SceneManager::Find(const std::string& name, std::string& error) {
    const std::string list = AssetDatabase::DisplayPath(BuildList::kDefaultPath);
    const BuildList* builds = Builds();
    if (!builds) {
        error = "cannot load scene " + Quoted(name) + ": the build list " + list + " does not load";
        return std::nullopt;
    }
    if (const BuildScene* s = builds->FindByName(name)) return *s;
    error = "no scene named " + Quoted(name) + " in the build list " + list + " (" + builds->Summary() + ")";
    return std::nullopt;
}

std::optional<BuildScene> SceneManager::Find(int number, std::string& error) {
    const std::string list = AssetDatabase::DisplayPath(BuildList::kDefaultPath);
    const BuildList* builds = Builds();
    if (!builds) {
        error = "cannot load scene number " + std::to_string(number) + ": the build list " + list + " does not load";
        return std::nullopt;
    }
    if (const BuildScene* s = builds->FindByNumber(number)) return *s;
    error = "no scene number " + std::to_string(number) + " in the build list " + list + " (" + builds->Summary() + ")";
    return std::nullopt;
}

// --- Scheduling

void SceneManager::Queue(const std::optional<BuildScene>& scene, const std::string& error) {
    // Checked before Supersede: a request for an unknown scene leaves a load that is already
    // waiting in place.
    if (!scene) {
        Log::Write(error);
        return;
    }
    Supersede(*scene);
    pending_ = std::make_unique<LoadJob>();
    pending_->scene = *scene;
    ScheduleEndOfFrame();
}

bool SceneManager::LoadNow(const std::optional<BuildScene>& scene, const std::string& error,
                           std::vector<std::string>* out) {
    if (!scene) {
        Log::Write(error);
        if (out) *out = {error};
        return false;
    }
    Supersede(*scene);
    // Kept out of pending_, so a load requested by creation handlers during the swap waits there
    // as a fresh request.
    LoadJob job;
    job.scene = *scene;
    bool ok = RunRemainingStages(job);
    if (out) *out = job.errors;
    return ok;
}

std::shared_ptr<AsyncOperation> SceneManager::StartAsync(const std::optional<BuildScene>& scene,
                                                         const std::string& error) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene) {
        Log::Write(error);
        op->failed = op->isDone = true;
        op->errors = {error};
        return op;
    }
    Supersede(*scene);
    pending_ = std::make_unique<LoadJob>();
    pending_->scene = *scene;
    // The op marks the job as one for BeginFrame; no end-of-frame callback is needed until the
    // swap is next.
    pending_->op = op;
    return op;
}

// Completes the replaced load's operation as failed, since a caller polling isDone would otherwise
// wait for ever. A callback already scheduled stays; RunAtEndOfFrame deals with whatever is
// pending by then.
void SceneManager::Supersede(const BuildScene& by) {
    if (!pending_) return;
    std::string line =
        "scene load of " + Quoted(pending_->scene.name) + " replaced by a later load of " + Quoted(by.name);
    Log::Write(line);
    if (auto& op = pending_->op) {
        op->failed = op->isDone = true;
        op->errors = {line};
    }
    pending_.reset();
}

void SceneManager::ScheduleEndOfFrame() {
    // One callback serves several requests because it reads pending_ when it runs. With LoadScene
    // A and then B in a frame, B replaces A in pending_ and the callback scheduled for A loads B.
    if (endOfFrameScheduled_) return;
    endOfFrameScheduled_ = true;
    Engine::Get().AtEndOfFrame([this] { RunAtEndOfFrame(); });
}

void SceneManager::BeginFrame() {
    // One step of a background load per frame; the swap itself waits for the end
    // of a frame, like every scene change.
    if (!pending_ || !pending_->op || pending_->next == LoadJob::Stage::Swap) return;
    if (!RunStage(*pending_)) {
        pending_.reset();
        return;
    }
    // Three calls take a job through read, build and inject, with progress 0.25, 0.5 and 0.75;
    // after the third, Swap is next and the callback is requested.
    if (pending_->next == LoadJob::Stage::Swap) ScheduleEndOfFrame();
}

void SceneManager::RunAtEndOfFrame() {
    // Cleared before the load runs, so a request made by a creation handler can schedule its own
    // callback.
    endOfFrameScheduled_ = false;
    if (!pending_) return;
    // Reached when a background load replaced the plain load that scheduled this callback.
    // BeginFrame schedules another once the swap is next.
    if (pending_->op && pending_->next != LoadJob::Stage::Swap) return;
    // Moved out first: the new scene's creation handlers may ask for another load.
    std::unique_ptr<LoadJob> job = std::move(pending_);
    RunRemainingStages(*job);
}

void SceneManager::BeforeSceneUnload() { container_.reset(); }

// --- The load itself

bool SceneManager::RunRemainingStages(LoadJob& job) {
    while (job.next != LoadJob::Stage::Done)
        if (!RunStage(job)) return false;
    return true;
}

bool SceneManager::RunStage(LoadJob& job) {
    using Stage = LoadJob::Stage;
    switch (job.next) {
        case Stage::Read: ReadStage(job); break;
        case Stage::Build: BuildStage(job); break;
        case Stage::Inject: InjectStage(job); break;
        case Stage::Swap: Swap(job); break;
        case Stage::Done: break;
    }
    if (!job.errors.empty()) {
        Fail(job);
        return false;
    }
    // Finishing Read (0) gives Build (1) and progress 0.25; finishing Swap gives Done (4) and
    // progress 1. The creation handlers run inside Swap, so they still see isDone false.
    job.next = Stage(int(job.next) + 1);
    if (job.op) {
        job.op->progress = std::min(1.f, float(int(job.next)) * kStageProgress);
        job.op->isDone = job.next == Stage::Done;
    }
    return true;
}

void SceneManager::ReadStage(LoadJob& job) {
    ContentErrors errors;
    ReadSceneFile(job.scene, job.doc, errors);
    AddLines(errors, job.errors);
}

void SceneManager::BuildStage(LoadJob& job) {
    ContentErrors errors;
    BuildSceneObjects(job.scene, job.doc, job.inert, errors);
    AddLines(errors, job.errors);
    job.doc = nullptr;
}

void SceneManager::InjectStage(LoadJob& job) {
    ContentErrors errors;
    InjectSceneObjects(job.scene, job.inert, *job.container, errors);
    AddLines(errors, job.errors);
}

// Shares its helpers with the stages. The && chain stops at the first step that returns false, so
// a scene that cannot be read is neither built nor injected.
bool SceneManager::Prepare(const BuildScene& scene, Scene& inert, Container& container, ContentErrors& errors) {
    nlohmann::json doc;
    return ReadSceneFile(scene, doc, errors) && BuildSceneObjects(scene, doc, inert, errors) &&
           InjectSceneObjects(scene, inert, container, errors);
}

void SceneManager::Fail(LoadJob& job) {
    Log::Write("scene " + Quoted(job.scene.name) + " (" + AssetDatabase::DisplayPath(job.scene.file) +
               ") does not load; the current scene stays:");
    for (auto& line : job.errors) Log::Write(line);
    job.inert.Clear(false);
    if (job.op) {
        job.op->failed = job.op->isDone = true;
        job.op->errors = job.errors;
    }
}

void SceneManager::Swap(LoadJob& job) {
    Engine& engine = Engine::Get();
    engine.UnloadScene(true);
    // BeforeSceneUnload resets container_, so the new container must not be stored until the
    // unload is over.
    container_ = std::move(job.container);
    Scene& live = engine.scene();
    std::vector<GameObject*> roots = live.Adopt(job.inert);
    live.name = job.scene.name;
    Log::Write("scene " + Quoted(job.scene.name) + " loaded from " + AssetDatabase::DisplayPath(job.scene.file));
    // Runs last, when the name, container and roots are in place, so a handler can use
    // ActiveSceneName and ActiveContainer. The loop walks its own list, which roots added by
    // handlers do not change.
    for (GameObject* root : roots) live.Awaken(root);
}

SceneManager& Scenes() {
    if (auto* manager = Engine::Get().FindSystem<SceneManager>()) return *manager;
    throw ConfigurationError(
        "no SceneManager: add one to the engine at start-up (engine.AddSystem<sf::SceneManager>())");
}

}  // namespace sf

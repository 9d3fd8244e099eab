#include "app/Validate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/GameCfg.h"
#include "core/SceneNames.h"
#include "flow/LevelController.h"
#include "platform/Assets.h"
#include "platform/BuildList.h"
#include "platform/Container.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Template.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/graphics/Material.h"
#include "platform/physics/Collider.h"

namespace sf::app {

namespace {

namespace fs = std::filesystem;

using FileCheck = std::function<void(const std::string& assetPath, ContentErrors& out)>;

template <class T>
FileCheck AssetCheck() {
    return [](const std::string& path, ContentErrors& out) { AssetDatabase::Load<T>(path, out); };
}

// How the files of each folder are read when nothing refers to them. The first
// matching row wins, so the more particular ending comes first.
struct FolderCheck {
    const char* prefix;
    const char* ending;
    FileCheck check;
};
const std::vector<FolderCheck>& FolderChecks() {
    static const std::vector<FolderCheck> checks = {
        {"templates/", ".json", AssetCheck<Template>()},
        {"levels/", ".json", AssetCheck<Template>()},
        {"materials/", ".json", AssetCheck<Material>()},
        {"config/", ".json", AssetCheck<DataAsset>()},
        {"sounds/", ".json", AssetCheck<AudioClip>()},
        {"sounds/", ".wav", AssetCheck<AudioClip>()},
        {"animations/", ".clip.json", AssetCheck<AnimationClip>()},
        {"animations/", ".controller.json", AssetCheck<AnimatorController>()},
    };
    return checks;
}

// How far outside the box round a level's colliders its start and end points may lie
// (a volume hanging just past the last wall, a start point on the ground's edge).
constexpr float kReachMargin = 2;

std::string Point(Vec3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", double(p.x), double(p.y), double(p.z));
    return text;
}

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The box round everything the runner can stand on or run into: the level's solid
// colliders (trigger volumes, the end point's among them, do not count).
bool LevelBounds(GameObject& root, Vec3& lo, Vec3& hi) {
    bool any = false;
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        if (c->isTrigger) continue;
        const Bounds b = c->bounds();
        if (!Finite(b.min()) || !Finite(b.max())) continue;
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    return any;
}

// A level can be finished only if the runner can get from its start to its end: both
// points are finite and lie inside the level (the box round its colliders, with a
// margin). A point far away (x = -1e30) would leave the runner running for ever.
void CheckLevelCanBeFinished(const std::string& file, GameObject& root, ContentErrors& out) {
    auto* level = root.GetComponent<LevelController>();
    if (!level || !level->StartPoint() || !level->EndPoint()) return;  // the loader's rules said so
    Vec3 lo(0), hi(0);
    const bool bounded = LevelBounds(root, lo, hi);
    const std::pair<const char*, Vec3> points[] = {{"startPoint", level->StartPoint()->position()},
                                                   {"endPoint", level->EndPoint()->position()}};
    for (auto [field, at] : points) {
        const bool inside = Finite(at) && bounded && glm::all(glm::greaterThanEqual(at, lo - kReachMargin)) &&
                            glm::all(glm::lessThanEqual(at, hi + kReachMargin));
        if (inside) continue;
        out.push_back({file, std::string("/components/LevelController/") + field,
                       std::string("the level's ") + field + " lies at " + Point(at) +
                           (bounded ? ", outside the level (its colliders span " + Point(lo) + " to " + Point(hi) + ")"
                                    : " in a level without colliders"),
                       "every level can be finished"});
    }
}

// The game builds a level by copying its template into the running scene; here the
// copy goes to a scene of its own and nothing of it runs.
void BuildLevels(const GameCfg& cfg, ContentErrors& out) {
    for (const Asset<Template>& level : cfg.levelList) {
        if (!level || !level->root) continue;  // the configuration's rules said so already
        Scene copy(false);
        GameObject* root = CloneTree(*level->root, copy, nullptr);
        if (root) CheckLevelCanBeFinished(AssetDatabase::DisplayPath(level.Path()), *root, out);
        copy.Clear(false);
    }
}

// Every scene the game's code loads, by name or by number, must be in the build list:
// a missing one would only show when a player reached that door.
void CheckLoadedScenesAreBuilt(const BuildList& builds, ContentErrors& out) {
    const std::string file = AssetDatabase::DisplayPath(BuildList::kDefaultPath);
    for (const char* name : SceneNames::LoadedScenes)
        if (!builds.FindByName(name))
            out.push_back({file, "/scenes",
                           std::string("no scene named \"") + name + "\", which the game loads (the list has " +
                               builds.Summary() + ")",
                           "every scene the game loads is built"});
    if (!builds.FindByNumber(SceneNames::AfterConsent))
        out.push_back({file, "/scenes",
                       "no scene number " + std::to_string(SceneNames::AfterConsent) +
                           ", which the consent screen loads (the list has " + builds.Summary() + ")",
                       "every scene the game loads is built"});
}

// A file that is not a scene at all (a level, a sound) is the build list's mistake,
// not the file's: the entry that names it is said as well.
void NameTheEntry(const BuildScene& s, size_t firstError, ContentErrors& out) {
    const std::string sceneFile = AssetDatabase::DisplayPath(s.file);
    for (size_t i = firstError; i < out.size(); ++i) {
        if (out[i].file != sceneFile || !out[i].path.empty()) continue;
        out.push_back(
            {AssetDatabase::DisplayPath(BuildList::kDefaultPath),
             "/scenes",
             "scene \"" + s.name + "\" names " + s.file + ", which is not a scene file (" + out[i].message + ")",
             {}});
        return;
    }
}

void CheckScenes(ContentErrors& out) {
    BuildList builds;
    if (!builds.Load(BuildList::kDefaultPath, out)) return;
    CheckLoadedScenesAreBuilt(builds, out);
    for (const BuildScene& s : builds.scenes()) {
        Scene inert(false);
        Container container;
        const size_t before = out.size();
        if (SceneManager::Prepare(s, inert, container, out) && container.IsBound<GameCfg>())
            BuildLevels(*container.Resolve<GameCfg>(), out);
        else
            NameTheEntry(s, before, out);
        inert.Clear(false);
    }
}

void CheckFolders(ContentErrors& out) {
    fs::path root(AssetDatabase::Root());
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
    if (ec) out.push_back({AssetDatabase::Root(), "", "cannot list the assets folder: " + ec.message(), {}});
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        for (const FolderCheck& c : FolderChecks())
            if (f.starts_with(c.prefix) && f.ends_with(c.ending)) {
                c.check(f, out);
                break;
            }
}

}  // namespace

ContentErrors ValidateContent() {
    ContentErrors found;
    AssetDatabase::ClearCache();
    CheckScenes(found);
    CheckFolders(found);
    AssetDatabase::ClearCache();
    // A broken template shows once however many files include it.
    ContentErrors unique;
    std::set<std::string> seen;
    for (auto& e : found)
        if (seen.insert(e.ToString()).second) unique.push_back(std::move(e));
    return unique;
}

namespace {
// A long list is cut: the first mistakes say what is wrong, --validate says all.
constexpr size_t kStartErrorsShown = 20;
}  // namespace

bool CheckContentAtStart(std::string& error) {
    static std::set<std::string> checked;
    if (checked.count(AssetDatabase::Root())) return true;
    BuildList builds;
    ContentErrors listErrors;
    if (builds.Load(BuildList::kDefaultPath, listErrors) && !builds.FindByName(SceneNames::GameScene)) return true;
    ContentErrors errors = ValidateContent();
    if (errors.empty()) {
        checked.insert(AssetDatabase::Root());
        return true;
    }
    error = "the content cannot be played (" + std::to_string(errors.size()) + " mistake" +
            (errors.size() == 1 ? "" : "s") + "; slowfire --validate lists them all):";
    for (size_t i = 0; i < errors.size() && i < kStartErrorsShown; ++i) error += "\n" + errors[i].ToString();
    return false;
}

int RunValidate() {
    Engine engine;  // inert scenes still belong to an engine
    auto errors = ValidateContent();
    for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
    if (errors.empty()) {
        std::printf("content ok: %s\n", AssetDatabase::Root().c_str());
        return 0;
    }
    std::printf("%zu content error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 2;
}

}  // namespace sf::app

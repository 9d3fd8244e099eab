#include "app/Validate.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "core/GameCfg.h"
#include "core/SceneNames.h"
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

// The game builds a level by copying its template into the running scene; here the
// copy goes to a scene of its own and nothing of it runs.
void BuildLevels(const GameCfg& cfg) {
    for (const Asset<Template>& level : cfg.levelList) {
        if (!level || !level->root) continue;  // the configuration's rules said so already
        Scene copy(false);
        CloneTree(*level->root, copy, nullptr);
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

void CheckScenes(ContentErrors& out) {
    BuildList builds;
    if (!builds.Load(BuildList::kDefaultPath, out)) return;
    CheckLoadedScenesAreBuilt(builds, out);
    for (const BuildScene& s : builds.scenes()) {
        Scene inert(false);
        Container container;
        if (SceneManager::Prepare(s, inert, container, out) && container.IsBound<GameCfg>())
            BuildLevels(*container.Resolve<GameCfg>());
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

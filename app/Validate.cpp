#include "app/Validate.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "flow/SceneNames.h"
#include "platform/Assets.h"
#include "platform/BuildList.h"
#include "platform/ContentLoader.h"
#include "platform/Template.h"
#include "platform/audio/AudioClip.h"
#include "platform/graphics/Material.h"

namespace sf::app {

namespace {

namespace fs = std::filesystem;

// How each folder of assets/ is read. Files elsewhere are read by whoever refers to
// them, which the scenes and templates cover.
using FileCheck = std::function<void(const std::string& assetPath, std::vector<std::string>& out)>;

template <class T>
FileCheck AssetCheck() {
    return [](const std::string& path, std::vector<std::string>& out) {
        std::string error;
        if (!AssetDatabase::Load<T>(path, error)) {
            // Template errors come back already naming their files, one per line.
            if (error.rfind("assets/", 0) == 0) {
                size_t start = 0;
                while (start < error.size()) {
                    size_t end = error.find('\n', start);
                    out.push_back(error.substr(start, end - start));
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
            } else {
                out.push_back(AssetDatabase::DisplayPath(path) + ": " + error);
            }
        }
    };
}

std::vector<std::pair<std::string, FileCheck>>& FolderChecks() {
    static std::vector<std::pair<std::string, FileCheck>> checks = {
        {"templates/", AssetCheck<Template>()},
        {"materials/", AssetCheck<Material>()},
        {"config/", AssetCheck<DataAsset>()},
        {"sounds/", AssetCheck<AudioClip>()},
    };
    return checks;
}

void CheckScenes(std::vector<std::string>& out) {
    BuildList builds;
    std::vector<ContentError> errors;
    if (!builds.Load(BuildList::kDefaultPath, errors)) {
        for (auto& e : errors) out.push_back(e.ToString());
        return;
    }
    for (const BuildScene& s : builds.scenes()) {
        Scene inert;
        errors.clear();
        ContentLoader::LoadScene(s.file, inert, errors);
        for (auto& e : errors) out.push_back(e.ToString());
    }
}

// Every scene the game's code loads, by name or by number, must be in the build list:
// a missing one would only show when a player reached that door.
void CheckLoadedScenesAreBuilt(std::vector<std::string>& out) {
    BuildList builds;
    std::vector<ContentError> errors;
    if (!builds.Load(BuildList::kDefaultPath, errors)) return;  // CheckScenes reports why
    const std::string file = AssetDatabase::DisplayPath(BuildList::kDefaultPath);
    for (const char* name : SceneNames::LoadedScenes)
        if (!builds.FindByName(name))
            out.push_back(file + ": /scenes: no scene named \"" + name + "\", which the game loads (the list has " +
                          builds.Summary() + ")");
    if (!builds.FindByNumber(SceneNames::AfterConsent))
        out.push_back(file + ": /scenes: no scene number " + std::to_string(SceneNames::AfterConsent) +
                      ", which the consent screen loads (the list has " + builds.Summary() + ")");
}

void CheckFolders(std::vector<std::string>& out) {
    fs::path root(AssetDatabase::Root());
    std::vector<std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(fs::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());
    for (const std::string& f : files)
        for (auto& [prefix, check] : FolderChecks())
            if (f.rfind(prefix, 0) == 0) check(f, out);
}

}  // namespace

std::vector<std::string> ValidateContent() {
    std::vector<std::string> out;
    AssetDatabase::ClearCache();
    CheckScenes(out);
    CheckLoadedScenesAreBuilt(out);
    CheckFolders(out);
    // A broken template shows once however many files include it.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (auto& line : out)
        if (seen.insert(line).second) unique.push_back(line);
    return unique;
}

int RunValidate() {
    auto errors = ValidateContent();
    for (auto& e : errors) std::printf("%s\n", e.c_str());
    if (errors.empty()) {
        std::printf("content ok: %s\n", AssetDatabase::Root().c_str());
        return 0;
    }
    std::printf("%zu content error%s\n", errors.size(), errors.size() == 1 ? "" : "s");
    return 2;
}

}  // namespace sf::app

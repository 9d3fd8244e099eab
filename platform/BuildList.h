#pragma once
// The scenes of the build, read from assets/build.json:
//   {"scenes": [{"number": 0, "name": "Consent", "file": "scenes/consent.json"}, ...]}
// Scenes are loaded by name or by number. Reading is strict: an unknown or missing
// key, a wrong type, a number or name used twice, or a scene file that does not
// exist is an error naming the file and the JSON path.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ContentLoader.h"

namespace sf {

struct BuildScene {
    int number = 0;
    std::string name;
    std::string file;  // asset path of the scene file
};

class BuildList {
public:
    static constexpr const char* kDefaultPath = "build.json";

    // Reads the list from an asset file. On error the list is left empty.
    bool Load(const std::string& assetPath, std::vector<ContentError>& errors);
    // The same from JSON in memory; `file` names errors, scene files are looked for
    // under the assets folder.
    bool LoadJson(const nlohmann::json& doc, const std::string& file, std::vector<ContentError>& errors);

    const BuildScene* FindByName(std::string_view name) const;
    const BuildScene* FindByNumber(int number) const;
    const std::vector<BuildScene>& scenes() const { return scenes_; }
    // "0 Consent, 1 GameScene, ..." for messages that name the list.
    std::string Summary() const;

private:
    bool ReadEntry(const nlohmann::json& j, const std::string& path, const std::string& file,
                   std::vector<ContentError>& errors);
    std::vector<BuildScene> scenes_;
};

}  // namespace sf

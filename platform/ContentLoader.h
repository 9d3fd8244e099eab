#pragma once
// Reads scene and template files. Loading is strict: an unknown component, field or
// enum value, a wrong type, a missing asset, a dangling reference or a duplicate id
// each give one error naming the file and the JSON path, and on any error nothing
// reaches the caller half-built.
//
// An object entry:
//   { "id": "door", "name": "Door", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 5], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "size": [2, 3, 0.2], "isTrigger": true } ],
//     "children": [ ... ] }
// A template instance: { "template": "templates/enemy.json", "id": ..., "position": ...,
//     "overrides": { "Body/Head": { "active": false, "MeshRenderer": { "color": [1,0,0,1] } } } }
// A reference: { "ref": "door" } or { "ref": "enemy1/Body/Head" } (an id, then child
// names); a component-typed field takes the component of its type on that object.
// A scene file is { "objects": [ entries ] }; a template file is one entry.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/ContentError.h"
#include "platform/Scene.h"

namespace sf {

// A colour as content writes it: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb(aa)".
bool ReadColorJson(const nlohmann::json& j, Color& c);

class ContentLoader {
public:
    // Parses a scene file into the inert scene `out`. On error `out` stays empty.
    static bool LoadScene(const std::string& assetPath, Scene& out, std::vector<ContentError>& errors);
    // Parses a template file into its own inert scene; sets `root`.
    static bool LoadTemplate(const std::string& assetPath, Scene& out, GameObject*& root,
                             std::vector<ContentError>& errors);
    // Applies JSON field values to an existing component (overrides, tools, tests).
    static bool ApplyFields(Component& c, const nlohmann::json& fields, const std::string& file,
                            std::vector<ContentError>& errors);
    // Reads a plain record (a struct with its own Visit) from JSON, the same strict way.
    static bool ApplyRecordFields(RecordAccess& record, const nlohmann::json& fields, const std::string& file,
                                  std::vector<ContentError>& errors);
    template <class T>
    static bool ReadRecord(T& record, const nlohmann::json& fields, const std::string& file,
                           std::vector<ContentError>& errors) {
        detail::StructAccess<T> access(record);
        return ApplyRecordFields(access, fields, file, errors);
    }
    // Builds objects from in-memory JSON (tests and tools); `file` only names errors.
    static bool LoadSceneJson(const nlohmann::json& doc, const std::string& file, Scene& out,
                              std::vector<ContentError>& errors);
    static std::string JoinErrors(const std::vector<ContentError>& errors);
};

}  // namespace sf

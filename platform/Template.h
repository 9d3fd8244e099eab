#pragma once
// A template: an object tree parsed once from a JSON file under assets/ and copied
// each time it is instantiated. The copy rewires references that point inside the
// tree to the copy; references to things outside stay as they are.
#include <memory>
#include <string>

#include "platform/Assets.h"
#include "platform/Scene.h"

namespace sf {

class Template {
public:
    Template() = default;
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    std::string path;
    // The parsed tree: lives in an inert scene of its own, and never runs.
    Scene prototypes{false};
    GameObject* root = nullptr;
};

template <>
struct AssetTraits<Template> {
    static const char* Kind() { return "template"; }
    static std::shared_ptr<Template> Load(const std::string& path, ContentErrors& errors);
};

// Copies the tree under `source` into `target`'s scene under `parent` (or as a root
// of `target`), with references inside the tree pointing at the copy. Runs no handler.
GameObject* CloneTree(const GameObject& source, Scene& target, Transform* parent);

}  // namespace sf

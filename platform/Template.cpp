/*
 * Copies object trees and puts the copies into the current scene. CloneTree works in two passes:
 * CloneObject builds the new tree and records each original beside its copy, then Rewire walks the
 * copied components' fields with that map. The Instantiate overloads check their source first,
 * then take a copy, place it and only then call Awaken.
 */
#include "platform/Template.h"

#include <unordered_map>

#include "platform/ContentLoader.h"
#include "platform/Engine.h"

namespace sf {

namespace {

using CloneMap = std::unordered_map<const Tracked*, Tracked*>;

// Points references that lead into the copied tree at the copy.
class Rewire final : public FieldVisitor {
public:
    explicit Rewire(const CloneMap& map) : map_(map) {}
    void Reference(const char*, RefBase& ref) override {
        // An unset reference gives null and is skipped; a target missing from the map stays as
        // Clone left it.
        if (Tracked* t = ref.Target())
            if (auto it = map_.find(t); it != map_.end()) ref.SetTarget(it->second);
    }
    // References can sit inside nested lists and records, so both hand this same visitor down to
    // their contents.
    void List(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void Record(const char*, RecordAccess& rec) override { rec.VisitFields(*this); }

private:
    const CloneMap& map_;
};

GameObject* CloneObject(const GameObject& src, Scene& target, Transform* parent, CloneMap& map,
                        std::vector<Component*>& copies) {
    GameObject* dst = target.CreateObject(src.name, parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->SetActive(src.activeSelf());  // before components: nothing runs yet
    const Transform& st = src.transform();
    Transform& dt = dst->transform();
    dt.SetLocalPosition(st.localPosition());
    dt.SetLocalRotation(st.localRotation());
    dt.SetLocalScale(st.localScale());
    // Object, transform and components each get an entry, since a reference may point at any of
    // them.
    map[&src] = dst;
    map[&st] = &dt;
    for (auto& c : src.components()) {
        Component* copy = dst->AttachWithoutHandlers(c->Clone());
        map[c.get()] = copy;
        copies.push_back(copy);
    }
    for (Transform* child : st.children()) CloneObject(child->gameObject(), target, &dt, map, copies);
    return dst;
}

}  // namespace

GameObject* CloneTree(const GameObject& source, Scene& target, Transform* parent) {
    CloneMap map;
    std::vector<Component*> copies;
    GameObject* root = CloneObject(source, target, parent, map, copies);
    // Rewiring waits for the whole tree: a field on the root may name a grandchild, which has no
    // map entry yet while the root's own components are being copied.
    Rewire rewire(map);
    for (Component* c : copies) c->VisitFields(rewire);
    return root;
}

std::shared_ptr<Template> AssetTraits<Template>::Load(const std::string& path, ContentErrors& errors) {
    auto t = std::make_shared<Template>();
    t->path = path;
    if (!ContentLoader::LoadTemplate(path, t->prototypes, t->root, errors)) return nullptr;
    return t;
}

namespace {
// Sets world values, so the root must already hang under its parent. A null pointer leaves that
// part of the pose untouched.
void Place(GameObject* root, const Vec3* position, const Quat* rotation) {
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
}

// A template copy may be a recycled one (see Scene.h); a copy of a live object never is.
GameObject* SpawnTemplate(const GameObject& prototype, Transform* parent, const Vec3* position, const Quat* rotation) {
    Scene& scene = CurrentScene();
    GameObject* root = scene.CopyTemplate(prototype, parent);
    // Placed before Awaken, so code run from there reads the requested pose.
    Place(root, position, rotation);
    scene.Awaken(root);
    return root;
}

GameObject* Spawn(const GameObject& source, Transform* parent, const Vec3* position, const Quat* rotation) {
    Scene& scene = CurrentScene();
    GameObject* root = CloneTree(source, scene, parent);
    Place(root, position, rotation);
    scene.Awaken(root);
    return root;
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) {
    if (!t.root) throw MissingReferenceError("template '" + t.path + "' is empty");
    // Two nulls keep the pose CopyTemplate gave the root.
    return SpawnTemplate(*t.root, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    if (!t.root) throw MissingReferenceError("template '" + t.path + "' is empty");
    return SpawnTemplate(*t.root, parent, &position, &rotation);
}

GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original || !original->IsAlive()) throw MissingReferenceError("cannot copy a missing object");
    return Spawn(*original, parent, &position, &rotation);
}

}  // namespace sf

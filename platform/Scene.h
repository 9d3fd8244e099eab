#pragma once
// A set of objects. The live scene is the one the frame loop runs; inert scenes hold
// templates and scenes being loaded, whose handlers never run. Destruction in the
// live scene takes effect at the end of the frame; until then the object is still
// found and usable.
//
// Recycling (for speed): in the live scene, a tree copied from a template and then
// destroyed is kept, and the next copy of that template reuses it. The reused tree is
// indistinguishable from a new copy: objects, transforms and components are back at the
// template's values (components are copied from the template again, in place), handlers
// run as for a new copy, no routine of the earlier life resumes, and every reference to
// the earlier life reads as absent (its generation moved on). A tree that no longer has
// the template's shape (children or components added or removed) is not kept.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace sf {

class Scene {
public:
    explicit Scene(bool live = false) : live_(live) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool live() const { return live_; }
    std::string name;

    // A new empty, active object (under `parent` when given).
    GameObject* CreateObject(std::string objectName = "GameObject", Transform* parent = nullptr);
    // Asks for destruction of the object and everything below it (at the end of the
    // frame in the live scene, at once in an inert one).
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    // Destroys what was asked for; called by the frame loop at the end of each frame.
    void FlushDestroyed();
    // Destroys every object not kept across scene loads, at once.
    void Clear(bool keepSurvivors);

    // Look-ups. Tag and name look-ups find active objects only and compare exactly.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Root objects, in creation order.
    std::vector<GameObject*> Roots() const;
    size_t ObjectCount() const { return objects_.size() - holes_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Moves every object of an inert scene here without running any handler; the
    // caller then runs Awaken on the roots it wants started.
    std::vector<GameObject*> Adopt(Scene& other);
    // Creation and enable handlers for every active object of the tree, depth first.
    void Awaken(GameObject* root);

    // Frame phases, called by the Engine.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();

    // Hooks for the engine: a component joined or left the live scene.
    void RegisterComponent(Component* c);

    // A copy of the template tree whose root is `prototype`, under `parent`: a kept one
    // made fresh again when there is one, else a new one. Runs no handler (Awaken does).
    GameObject* CopyTemplate(const GameObject& prototype, Transform* parent);
    // Copies kept for reuse, over all templates (tests and tools).
    size_t RecycledCount() const;

private:
    friend class GameObject;
    // A destroyed template copy, objects in depth-first order, root first.
    struct Kept {
        std::vector<std::unique_ptr<GameObject>> tree;
    };
    struct Pool {
        LifeHandle prototype;
        std::vector<Kept> kept;  // the first `used` hold trees
        size_t used = 0;
    };
    Pool* FindPool(LifeHandle prototype);
    GameObject* TakeRecycled(const GameObject& prototype, Transform* parent);
    void Add(std::unique_ptr<GameObject> obj);
    void DestroyNow(GameObject* obj);
    void TearDown(Component* c);
    void RemoveObject(GameObject* obj);
    bool Recycle(GameObject* root);
    void Unregister(Component* c);
    void Compact();

    bool live_;
    // Creation order. A destroyed object leaves a hole, filled in by Compact at the end
    // of the destroying pass, so no removal searches the list.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t holes_ = 0;
    // Live scene: the components with work in each phase, in creation order, with holes
    // likewise (Start, Update, LateUpdate).
    std::vector<Component*> phase_[3];
    size_t phaseHoles_[3] = {0, 0, 0};
    std::vector<LifeHandle> pendingDestroy_;
    std::vector<LifeHandle> pendingComponentDestroy_;
    std::vector<Pool> pools_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (!o || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_)
        if (o && (includeInactive || o->activeInHierarchy())) o->GetComponents<T>(out);
    return out;
}

}  // namespace sf

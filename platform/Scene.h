#pragma once
// A set of objects. The live scene is the one the frame loop runs; inert scenes hold
// templates and scenes being loaded, whose handlers never run. Destruction in the
// live scene takes effect at the end of the frame; until then the object is still
// found and usable.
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
    size_t ObjectCount() const { return objects_.size(); }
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

private:
    friend class GameObject;
    void DestroyNow(GameObject* obj);
    void RemoveObject(GameObject* obj);
    void CompactComponents();

    bool live_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;   // live scene: every component, creation order
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    bool componentsDirty_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_)
        if (includeInactive || o->activeInHierarchy()) o->GetComponents<T>(out);
    return out;
}

}  // namespace sf

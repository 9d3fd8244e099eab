#pragma once
// A scene object: a name, one tag, a physics layer, its own active flag, a transform
// and a list of components. Objects live in a Scene; references to them are Ref<>s,
// which read as absent once the object is destroyed at the end of a frame.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace sf {

class Component;
class Scene;

class GameObject : public Tracked {
public:
    explicit GameObject(std::string objectName = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  // 0..31

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching an object off stops every routine on it and below it; switching it on
    // again does not resume them.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Kept when another scene is loaded (roots only, as objects move with their root).
    bool keepOnSceneLoad = false;
    // Asked to be destroyed once this frame's steps are over (before it is drawn).
    bool destroyRequested() const { return destroyRequested_; }

    // Components. Adding one to an active object runs its creation handler at once.
    template <class T>
    T* AddComponent();
    Component* AddComponent(std::unique_ptr<Component> c);
    // Attaches without running any handler: for building trees (loading, cloning)
    // that Scene::Awaken starts once they are complete.
    Component* AttachWithoutHandlers(std::unique_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    // Throws MissingComponentError when absent (for code that relies on it being there).
    template <class T>
    T& RequireComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    // This object and its descendants, depth first; active objects only unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Where the object's children are walked, for look-ups and tools.
    template <class F>
    void ForEachInHierarchy(F&& f, bool includeInactive = true);

private:
    friend class Scene;
    friend class Transform;
    void OnParentChanged();
    void RefreshActiveInHierarchy();

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    int sceneIndex_ = -1;  // place in the scene's object list
    LifeHandle origin_;    // the template root this tree was copied from, for recycling
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
};

}  // namespace sf

#include "platform/Component.h"

namespace sf {

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T& GameObject::RequireComponent() const {
    if (T* t = GetComponent<T>()) return *t;
    throw MissingComponentError("object '" + name + "' has no component of the asked type");
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class F>
void GameObject::ForEachInHierarchy(F&& f, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().ForEachInHierarchy(f, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInHierarchy([&](GameObject& o) { o.GetComponents<T>(out); }, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace sf

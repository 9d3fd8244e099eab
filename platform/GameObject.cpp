/*
 * Attaches components to an object and keeps its cached active state in step with its own flag and
 * its parent's. In a live scene a change of that state runs Awake, OnEnable or OnDisable, then
 * passes down to the children. Two flags on the component pair these calls: awoken_ lets a refresh
 * run Awake only once, and enableNotified_ allows OnDisable only after an OnEnable.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace sf {

// Returns the first match in the order of attachment, or null; obj itself must not be null.
Tracked* FindComponentForRef(GameObject* obj, bool (*accepts)(Tracked*)) {
    for (auto& c : obj->components())
        if (accepts(c.get())) return c.get();
    return nullptr;
}

Tracked* ObjectAsTracked(GameObject* obj) { return obj; }
Tracked* TransformAsTracked(GameObject* obj) { return &obj->transform(); }

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() = default;

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    if (scene_ && scene_->live()) {
        scene_->RegisterComponent(raw);
        if (activeInHierarchy_) {
            // Set before the call, so a refresh triggered from inside Awake does not run it again.
            raw->awoken_ = true;
            Engine::Guard(raw, "Awake", [&] { raw->Awake(); });
            // Read after Awake, which may have switched the component off or destroyed it; then
            // OnEnable is skipped.
            if (raw->enabled_ && !raw->destroyed_) {
                raw->enableNotified_ = true;
                Engine::Guard(raw, "OnEnable", [&] { raw->OnEnable(); });
            }
        }
    }
    return raw;
}

Component* GameObject::AttachWithoutHandlers(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // awoken_ stays untouched here, so a later activation can still run Awake.
    if (scene_) scene_->RegisterComponent(raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // An unchanged state ends the walk, as nothing below can change through this object. Switching
    // on a child of an inactive parent, for instance, alters activeSelf_ and goes no further.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    bool runHandlers = scene_ && scene_->live();
    if (runHandlers) {
        // Work on a copy of the list: a handler may add components.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (now) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    Engine::Guard(c, "Awake", [&] { c->Awake(); });
                }
                if (c->enabled_ && !c->enableNotified_ && !c->destroyed_) {
                    c->enableNotified_ = true;
                    Engine::Guard(c, "OnEnable", [&] { c->OnEnable(); });
                }
            } else {
                // Routines stop before OnDisable runs, and also for components that were never
                // enabled.
                Engine::Get().routines().StopOwnedBy(c);
                if (c->enableNotified_) {
                    c->enableNotified_ = false;
                    Engine::Guard(c, "OnDisable", [&] { c->OnDisable(); });
                }
            }
        }
    }
    // Children come after this object's state is stored, since each reads its parent's cached
    // flag. This happens outside a live scene too, just without handlers.
    for (size_t i = 0; i < transform_.children().size(); ++i)
        transform_.children()[i]->gameObject().RefreshActiveInHierarchy();
}

}  // namespace sf

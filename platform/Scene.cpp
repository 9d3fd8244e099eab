#include "platform/Scene.h"

#include <algorithm>

#include "platform/Engine.h"

namespace sf {

Scene::~Scene() {
    // Children first would not matter here: nothing runs, everything goes.
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->MarkDead();
        o->transform_.MarkDead();
        o->MarkDead();
    }
}

GameObject* Scene::CreateObject(std::string objectName, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(objectName));
    GameObject* raw = obj.get();
    raw->scene_ = this;
    objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    }
    return raw;
}

void Scene::RegisterComponent(Component* c) {
    if (live_) components_.push_back(c);
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->destroyRequested_) return;
    if (!live_) {
        DestroyNow(obj);
        return;
    }
    obj->ForEachInHierarchy([](GameObject& o) { o.destroyRequested_ = true; });
    pendingDestroy_.push_back(obj);
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    pendingComponentDestroy_.push_back(c);
}

void Scene::FlushDestroyed() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : comps) {
            if (c->destroyed_ || !c->IsAlive()) continue;
            GameObject& o = c->gameObject();
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                Engine::Guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
            c->destroyed_ = true;
            if (c->awoken_) Engine::Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            Engine::Get().routines().StopOwnedBy(c);
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [&](auto& p) { return p.get() == c; });
            std::replace(components_.begin(), components_.end(), c, static_cast<Component*>(nullptr));
            componentsDirty_ = true;
            if (it != o.components_.end()) o.components_.erase(it);
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : objs) {
            // A parent destroyed earlier in this pass took its children with it.
            auto alive = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
            if (alive != objects_.end()) DestroyNow(o);
        }
    }
    CompactComponents();
}

void Scene::CompactComponents() {
    if (!componentsDirty_) return;
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    componentsDirty_ = false;
}

void Scene::DestroyNow(GameObject* root) {
    // Handlers first, for the whole tree, while every reference in it still works.
    if (live_) {
        std::vector<GameObject*> tree;
        root->ForEachInHierarchy([&](GameObject& o) { tree.push_back(&o); });
        for (GameObject* o : tree)
            for (auto& cp : o->components_) {
                Component* c = cp.get();
                if (c->destroyed_) continue;
                if (c->enableNotified_) {
                    c->enableNotified_ = false;
                    Engine::Guard(c, "OnDisable", [&] { c->OnDisable(); });
                }
                c->destroyed_ = true;
                if (c->awoken_) Engine::Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
                Engine::Get().routines().StopOwnedBy(c);
            }
    }
    root->transform_.DetachFromParent();
    RemoveObject(root);
}

void Scene::RemoveObject(GameObject* obj) {
    // Children go first so none is left pointing at a freed parent.
    while (!obj->transform_.children_.empty()) {
        Transform* child = obj->transform_.children_.back();
        obj->transform_.children_.pop_back();
        child->parent_ = nullptr;
        RemoveObject(&child->gameObject());
    }
    if (live_) {
        for (auto& c : obj->components_) {
            std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
            c->MarkDead();
        }
        componentsDirty_ = true;
    }
    obj->transform_.MarkDead();
    obj->MarkDead();
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
    if (it != objects_.end()) objects_.erase(it);
}

void Scene::Clear(bool keepSurvivors) {
    for (GameObject* r : Roots())
        if (!(keepSurvivors && r->keepOnSceneLoad)) DestroyNow(r);
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    CompactComponents();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view objectName) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->name == objectName) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::Adopt(Scene& other) {
    std::vector<GameObject*> roots = other.Roots();
    for (auto& o : other.objects_) {
        o->scene_ = this;
        if (live_)
            for (auto& c : o->components_) components_.push_back(c.get());
        objects_.push_back(std::move(o));
    }
    other.objects_.clear();
    return roots;
}

void Scene::Awaken(GameObject* root) {
    if (!live_ || !root->activeInHierarchy()) return;
    for (size_t i = 0; i < root->components_.size(); ++i) {
        Component* c = root->components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            Engine::Guard(c, "Awake", [&] { c->Awake(); });
        }
    }
    for (size_t i = 0; i < root->components_.size(); ++i) {
        Component* c = root->components_[i].get();
        if (c->enabled_ && !c->enableNotified_ && !c->destroyed_) {
            c->enableNotified_ = true;
            Engine::Guard(c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
    for (size_t i = 0; i < root->transform_.children().size(); ++i)
        Awaken(&root->transform_.children()[i]->gameObject());
}

void Scene::RunStarts() {
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            Engine::Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

void Scene::RunUpdates() {
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Engine::Guard(c, "Update", [&] { c->Update(); });
    }
}

void Scene::RunLateUpdates() {
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Engine::Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

}  // namespace sf

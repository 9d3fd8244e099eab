#include "platform/Scene.h"

#include <algorithm>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/Template.h"

namespace sf {

namespace {

// Phase lists by index: Start, Update, LateUpdate.
constexpr unsigned kPhaseBits[3] = {Component::StartPhase, Component::UpdatePhase, Component::LateUpdatePhase};

// Removes a list's holes (null entries) in one pass, keeping the order, and tells each
// survivor its new place.
template <class T, class SetIndex>
void CompactList(std::vector<T>& list, size_t& holes, SetIndex setIndex) {
    if (holes == 0) return;
    // For [A, null, B, null, C], A keeps place 0, B moves to 1 and C to 2, then the resize to 3
    // cuts the tail. Entries that did not move are given their index too, which does no harm.
    size_t keep = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        if (keep != i) list[keep] = std::move(list[i]);
        setIndex(list[keep], int(keep));
        ++keep;
    }
    list.resize(keep);
    holes = 0;
}

}  // namespace

Scene::~Scene() {
    // Children first would not matter here: nothing runs, everything goes.
    for (auto& o : objects_) {
        if (!o) continue;
        // Marking happens while the memory is still there, so handles kept elsewhere read as
        // absent once the objects are freed. No OnDisable or OnDestroy is called on this path.
        for (auto& c : o->components_) c->MarkDead();
        o->transform_.MarkDead();
        o->MarkDead();
    }
}

void Scene::Add(std::unique_ptr<GameObject> obj) {
    obj->scene_ = this;
    obj->sceneIndex_ = int(objects_.size());
    objects_.push_back(std::move(obj));
}

GameObject* Scene::CreateObject(std::string objectName, Transform* parent) {
    auto obj = std::make_unique<GameObject>(std::move(objectName));
    GameObject* raw = obj.get();
    Add(std::move(obj));
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    }
    return raw;
}

void Scene::RegisterComponent(Component* c) {
    // Components of an inert scene stay unlisted. Adopt registers them when their objects move
    // into a live scene.
    if (!live_) return;
    unsigned phases = c->Phases();
    // Every component with a per-frame step waits in the start list: its steps begin
    // once it has been started, Start handler or not.
    if (phases) phases |= Component::StartPhase;
    for (int p = 0; p < 3; ++p)
        if (phases & kPhaseBits[p]) {
            // The place is remembered in the component so that Unregister can go straight to the
            // entry. CompactList must therefore report each new place, or a later removal would
            // miss it.
            c->listIndex_[p] = int(phase_[p].size());
            phase_[p].push_back(c);
        }
}

void Scene::Unregister(Component* c) {
    for (int p = 0; p < 3; ++p) {
        int i = c->listIndex_[p];
        if (i < 0) continue;
        // The entry is set to null instead of erased, so the other components' stored places stay
        // right. The comparison with c keeps an outdated index from removing someone else's entry.
        if (size_t(i) < phase_[p].size() && phase_[p][i] == c) {
            phase_[p][i] = nullptr;
            ++phaseHoles_[p];
        }
        c->listIndex_[p] = -1;
    }
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->destroyRequested_) return;
    if (!live_) {
        DestroyNow(obj);
        Compact();
        return;
    }
    // Flagging the whole tree makes a later Destroy of one of its children return at the first
    // check. Destroying a parent and then its child thus queues one handle, not two.
    obj->ForEachInHierarchy([](GameObject& o) { o.destroyRequested_ = true; });
    pendingDestroy_.push_back(HandleOf(*obj));
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    pendingComponentDestroy_.push_back(HandleOf(*c));
}

void Scene::FlushDestroyed() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (LifeHandle h : comps) {
            auto* c = static_cast<Component*>(h.get());
            if (!c || c->destroyed_) continue;
            GameObject& o = c->gameObject();
            TearDown(c);
            Unregister(c);
            auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == c; });
            if (it != o.components_.end()) o.components_.erase(it);
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // A parent destroyed earlier in this pass took its children with it: their
        // handles read as absent.
        for (LifeHandle h : objs)
            if (auto* o = static_cast<GameObject*>(h.get())) DestroyNow(o);
        // Keep the emptied lists' storage for the next frame.
        if (pendingDestroy_.empty()) pendingDestroy_.swap(objs), pendingDestroy_.clear();
        if (pendingComponentDestroy_.empty()) pendingComponentDestroy_.swap(comps), pendingComponentDestroy_.clear();
    }
    Compact();
}

// A component's last handlers, in order: disable (if it was told it is enabled), then
// destroy (if it woke), then its routines stop. Its references still work throughout.
void Scene::TearDown(Component* c) {
    if (c->enableNotified_) {
        c->enableNotified_ = false;
        Engine::Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    c->destroyed_ = true;
    if (c->awoken_) Engine::Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    Engine::Get().routines().StopOwnedBy(c);
}

void Scene::Compact() {
    CompactList(objects_, holes_, [](std::unique_ptr<GameObject>& o, int i) { o->sceneIndex_ = i; });
    for (int p = 0; p < 3; ++p)
        CompactList(phase_[p], phaseHoles_[p], [p](Component* c, int i) { c->listIndex_[p] = i; });
}

void Scene::DestroyNow(GameObject* root) {
    // Handlers first, for the whole tree, while every reference in it still works.
    if (live_) {
        root->ForEachInHierarchy([&](GameObject& o) {
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component* c = o.components_[i].get();
                if (!c->destroyed_) TearDown(c);
            }
        });
    }
    root->transform_.DetachFromParent();
    if (live_ && Recycle(root)) return;
    RemoveObject(root);
}

void Scene::RemoveObject(GameObject* obj) {
    // Children go first so none is left pointing at a freed parent.
    while (!obj->transform_.children_.empty()) {
        Transform* child = obj->transform_.children_.back();
        // The link is cut on both sides before the recursion, so the child's removal has no need
        // to touch this list. The loop ends when the last child has been popped.
        obj->transform_.children_.pop_back();
        child->parent_ = nullptr;
        RemoveObject(&child->gameObject());
    }
    for (auto& c : obj->components_) {
        if (live_) Unregister(c.get());
        c->MarkDead();
    }
    obj->transform_.MarkDead();
    obj->MarkDead();
    int i = obj->sceneIndex_;
    if (i >= 0 && size_t(i) < objects_.size() && objects_[i].get() == obj) {
        // This frees the object together with its components, so obj must not be used afterwards.
        // The index was copied out first, and the null entry waits for Compact.
        objects_[i].reset();
        ++holes_;
    }
}

void Scene::Clear(bool keepSurvivors) {
    // Roots returns its own vector, so the removals do not disturb this loop. Only a root's
    // keepOnSceneLoad counts: a child that has it set still goes with its root.
    for (GameObject* r : Roots())
        if (!(keepSurvivors && r->keepOnSceneLoad)) {
            DestroyNow(r);
        }
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    // Kept copies belong to the scene that is going.
    pools_.clear();
    Compact();
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    // The scan follows creation order, so when several active objects share the tag the oldest is
    // returned.
    for (auto& o : objects_)
        if (o && o->activeInHierarchy() && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(std::string_view objectName) const {
    for (auto& o : objects_)
        if (o && o->activeInHierarchy() && o->name == objectName) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->transform_.parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::Adopt(Scene& other) {
    // The roots are collected before the loop, because moving the objects leaves only null entries
    // in the other scene.
    std::vector<GameObject*> roots = other.Roots();
    for (auto& o : other.objects_) {
        if (!o) continue;
        GameObject* raw = o.get();
        Add(std::move(o));
        if (live_)
            for (auto& c : raw->components_) RegisterComponent(c.get());
    }
    other.objects_.clear();
    other.holes_ = 0;
    return roots;
}

void Scene::Awaken(GameObject* root) {
    if (!live_ || !root->activeInHierarchy()) return;
    // Awake runs on all components of the object before the first OnEnable, so an OnEnable handler
    // can rely on its siblings having been awoken. The awoken_ and enableNotified_ flags let
    // Awaken be called again on the same tree without repeating a handler.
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
    // Children follow their parent, and each is checked for activity again, so an inactive branch
    // is left unawoken until a later call.
    for (size_t i = 0; i < root->transform_.children().size(); ++i)
        Awaken(&root->transform_.children()[i]->gameObject());
}

void Scene::RunStarts() {
    // Only components still waiting for their start are listed; a started one leaves.
    auto& list = phase_[0];
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        // A component skipped here stays listed, so one that is disabled now gets its Start in the
        // first pass that finds it active and enabled.
        if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        // The entry is given up before Start runs, so if the handler leads to Unregister, the
        // index of -1 says there is nothing to remove from this list.
        list[i] = nullptr;
        c->listIndex_[0] = -1;
        ++phaseHoles_[0];
        // A component without a Start handler passes through only to have started_ set, which is
        // what RunUpdates and RunLateUpdates wait for.
        if (c->Phases() & Component::StartPhase) Engine::Guard(c, "Start", [&] { c->Start(); });
    }
    CompactList(list, phaseHoles_[0], [](Component* c, int i) { c->listIndex_[0] = i; });
}

void Scene::RunUpdates() {
    auto& list = phase_[1];
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        // The pointer is fetched by index on each turn, because an Update handler may create
        // components and make the list reallocate.
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Engine::Guard(c, "Update", [&] { c->Update(); });
    }
}

void Scene::RunLateUpdates() {
    auto& list = phase_[2];
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->isActiveAndEnabled()) Engine::Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

// ----------------------------------------------------------------------------
// Recycling
// ----------------------------------------------------------------------------

namespace {

// True when `copy` still has the shape of `prototype`: the same children in the same
// order, each with components of the same types.
bool SameShape(const GameObject& prototype, const GameObject& copy) {
    // Only structure is compared, since Refresh overwrites the values. Order matters because
    // Refresh pairs components and children by index: the same two types in swapped order count as
    // a different shape. typeid looks at the dynamic type, so two different components are told
    // apart behind the common base.
    const auto& pc = prototype.components();
    const auto& cc = copy.components();
    if (pc.size() != cc.size()) return false;
    for (size_t i = 0; i < pc.size(); ++i) {
        const Component& a = *pc[i];
        const Component& b = *cc[i];
        if (typeid(a) != typeid(b)) return false;
    }
    const auto& pk = prototype.transform().children();
    const auto& ck = copy.transform().children();
    if (pk.size() != ck.size()) return false;
    for (size_t i = 0; i < pk.size(); ++i)
        if (!SameShape(pk[i]->gameObject(), ck[i]->gameObject())) return false;
    return true;
}

}  // namespace

bool Scene::Recycle(GameObject* root) {
    auto* prototype = static_cast<GameObject*>(root->origin_.get());
    if (!prototype || !SameShape(*prototype, *root)) return false;
    Pool* pool = FindPool(root->origin_);
    if (!pool) {
        // Pools whose template is gone are swept only when a new pool is needed. The sweep has to
        // precede emplace_back, as erasing shifts the elements and would leave the new pointer
        // wrong.
        std::erase_if(pools_, [](const Pool& p) { return !p.prototype.alive(); });
        pool = &pools_.emplace_back(Pool{root->origin_, {}, 0});
    }
    // Entries are reused with their storage, so keeping a tree allocates nothing.
    if (pool->used == pool->kept.size()) pool->kept.emplace_back();
    // The pool works as a stack. With used at 1 this fills entry 1 and raises used to 2;
    // TakeRecycled lowers it to 1 and takes entry 1 again.
    Kept& kept = pool->kept[pool->used++];
    kept.tree.clear();
    root->ForEachInHierarchy([&](GameObject& o) {
        for (auto& c : o.components_) {
            Unregister(c.get());
            c->MarkDead();
        }
        o.transform_.MarkDead();
        o.MarkDead();
        int i = o.sceneIndex_;
        // Only ownership moves. The objects keep their addresses and their parent and child links,
        // so the tree can later be walked from its root, and the null left in objects_ is counted
        // as a hole.
        kept.tree.push_back(std::move(objects_[i]));
        ++holes_;
        o.sceneIndex_ = -1;
    });
    return true;
}

size_t Scene::RecycledCount() const {
    size_t n = 0;
    for (auto& p : pools_) n += p.used;
    return n;
}

Scene::Pool* Scene::FindPool(LifeHandle prototype) {
    for (auto& p : pools_)
        if (p.prototype.slot == prototype.slot && p.prototype.generation == prototype.generation) return &p;
    return nullptr;
}

GameObject* Scene::CopyTemplate(const GameObject& prototype, Transform* parent) {
    if (GameObject* reused = TakeRecycled(prototype, parent)) return reused;
    GameObject* root = CloneTree(prototype, *this, parent);
    // TakeRecycled sets this itself. Without it Recycle could not tell which template the tree
    // came from and would leave it to be freed.
    root->origin_ = HandleOf(prototype);
    return root;
}

namespace {

using RewireMap = std::vector<std::pair<const Tracked*, Tracked*>>;

// Points references that lead into the template's tree at the reused copy.
class RewireKept final : public FieldVisitor {
public:
    explicit RewireKept(const RewireMap& map) : map_(map) {}
    void Reference(const char*, RefBase& ref) override {
        Tracked* t = ref.Target();
        if (!t) return;
        // The map must be sorted by its first pointer for this search. If component A in the
        // template refers to its child B, the map holds B with its counterpart in the copy, and
        // the reference is turned to that. Targets outside the template are not in the map and
        // stay as they are.
        auto it = std::lower_bound(map_.begin(), map_.end(), t, [](auto& e, const Tracked* k) { return e.first < k; });
        if (it != map_.end() && it->first == t) ref.SetTarget(it->second);
    }
    void List(const char*, ListAccess& list) override {
        for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(i, *this);
    }
    void Record(const char*, RecordAccess& rec) override { rec.VisitFields(*this); }

private:
    const RewireMap& map_;
};

// Copies the template's values back onto the kept tree, depth first, collecting the
// pairs references are rewired by. False when a component cannot be copied in place.
bool Refresh(const GameObject& src, GameObject& dst, RewireMap& map) {
    dst.name = src.name;
    dst.tag = src.tag;
    dst.layer = src.layer;
    dst.keepOnSceneLoad = false;
    const Transform& st = src.transform();
    Transform& dt = dst.transform();
    dt.SetLocalPosition(st.localPosition());
    dt.SetLocalRotation(st.localRotation());
    dt.SetLocalScale(st.localScale());
    map.emplace_back(&src, &dst);
    map.emplace_back(&st, &dt);
    for (size_t i = 0; i < src.components().size(); ++i) {
        Component& c = *dst.components()[i];
        // Stopping here leaves the tree partly refreshed, so the caller must discard it on false.
        // The indexing relies on SameShape having been checked when the tree was kept.
        if (!c.BecomeCopyOf(*src.components()[i])) return false;
        map.emplace_back(src.components()[i].get(), &c);
    }
    for (size_t i = 0; i < st.children().size(); ++i)
        if (!Refresh(st.children()[i]->gameObject(), dt.children()[i]->gameObject(), map)) return false;
    return true;
}

}  // namespace

GameObject* Scene::TakeRecycled(const GameObject& prototype, Transform* parent) {
    if (!live_) return nullptr;
    LifeHandle key = HandleOf(prototype);
    Pool* pool = FindPool(key);
    if (!pool || pool->used == 0) return nullptr;
    Kept& kept = pool->kept[--pool->used];
    GameObject* root = kept.tree.front().get();
    // A new life for every object, transform and component of the tree.
    for (auto& o : kept.tree) {
        o->Revive();
        o->transform_.Revive();
        o->destroyRequested_ = false;
    }
    static RewireMap map;  // kept between uses: no allocation once grown
    map.clear();
    bool fresh = Refresh(prototype, *root, map);
    // The objects join the scene even when Refresh failed, because RemoveObject frees each one
    // through its sceneIndex_ entry. They are added in depth-first order, with the root first.
    for (auto& o : kept.tree) {
        GameObject* raw = o.get();
        Add(std::move(o));
        for (auto& c : raw->components_) {
            c->owner_ = raw;
            RegisterComponent(c.get());
        }
    }
    kept.tree.clear();
    if (!fresh) {
        // A component type without SF_COMPONENT cannot be copied in place: the tree is
        // dropped and the caller makes a new copy.
        RemoveObject(root);
        Compact();
        return nullptr;
    }
    // Pairs sort by their first member, the template's pointer, which is the order the binary
    // search in RewireKept needs.
    std::sort(map.begin(), map.end());
    RewireKept rewire(map);
    root->ForEachInHierarchy([&](GameObject& o) {
        for (auto& c : o.components_) c->VisitFields(rewire);
    });
    // Active flags last, once the whole tree is in place: nothing runs yet.
    root->transform_.parent_ = parent;
    if (parent) parent->children_.push_back(&root->transform_);
    struct Activate {
        static void Run(const GameObject& src, GameObject& dst, bool parentActive) {
            dst.activeSelf_ = src.activeSelf();
            // An object counts as active only when it and all its ancestors are: a child with
            // activeSelf true under an inactive root gets false here, and so does everything below
            // that child.
            dst.activeInHierarchy_ = dst.activeSelf_ && parentActive;
            for (size_t i = 0; i < src.transform().children().size(); ++i)
                Run(src.transform().children()[i]->gameObject(), dst.transform().children()[i]->gameObject(),
                    dst.activeInHierarchy_);
        }
    };
    Activate::Run(prototype, *root, !parent || parent->gameObject().activeInHierarchy());
    root->transform_.dirty_ = false;
    root->transform_.MarkDirty();
    root->origin_ = key;
    return root;
}

}  // namespace sf

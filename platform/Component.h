#pragma once
// The base of every scene component. The frame loop calls the handlers below at
// fixed moments (docs/ENGINE.md, "One frame"); an error thrown inside a
// handler ends that handler only, and the loop logs one line naming the object, the
// component and the handler.
//
// A component class declares itself with SF_COMPONENT(Name) inside its body, its
// authored fields with a template Visit (Fields.h), and registers in its .cpp with
// SF_REGISTER_COMPONENT(Name) so content files can name it.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/Fields.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace sf {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Container;

class Component : public Tracked {
public:
    Component() = default;
    // A copy (template instantiation) belongs to no object yet and has run nothing.
    Component(const Component& o) : Tracked(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    // Switching a component off stops its per-frame steps, not its routines.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // --- Type information, filled in by SF_COMPONENT.
    virtual const char* TypeName() const = 0;
    virtual void VisitFields(FieldVisitor&) {}
    virtual std::unique_ptr<Component> Clone() const = 0;
    // The per-frame phases the type has work in (Start, Update, LateUpdate): the frame
    // loop visits a component only in those. Without SF_COMPONENT: all of them.
    enum Phase : unsigned { StartPhase = 1, UpdatePhase = 2, LateUpdatePhase = 4, AllPhases = 7 };
    virtual unsigned Phases() const { return AllPhases; }
    // Becomes a fresh copy of `source` (same type) in place, for recycling: as if
    // destroyed and copied anew. False when the type cannot (no SF_COMPONENT).
    virtual bool BecomeCopyOf(const Component& /*source*/) { return false; }

    // --- Handlers.
    virtual void Awake() {}  // creation: once, when first active
    virtual void OnEnable() {}
    virtual void Start() {}  // once, before the first Update
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    // Dependency injection, before any creation handler of the scene.
    virtual void Inject(Container&) {}
    // Animation events and widget bindings call operations by name. Returns false when
    // the component has no operation of that name.
    virtual bool InvokeOperation(std::string_view) { return false; }
    // The same with a number (animation events may carry one); operations that take a
    // number override this, the others ignore it.
    virtual bool InvokeOperationWithNumber(std::string_view name, int /*argument*/) { return InvokeOperation(name); }

    template <class V>
    void Visit(V& v) {
        (void)v;
    }

protected:
    // Helper for InvokeOperation: a table of (name, member) pairs.
    template <class T>
    bool CallOperation(std::string_view op, std::initializer_list<std::pair<std::string_view, void (T::*)()>> table) {
        for (auto& [name, fn] : table)
            if (name == op) {
                (static_cast<T*>(this)->*fn)();
                return true;
            }
        return false;
    }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    int listIndex_[3] = {-1, -1, -1};  // place in the live scene's phase lists
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable has run and OnDisable has not
    bool destroyed_ = false;
};

// The registry of component types by name, for content files and tools.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
};
class ComponentRegistry {
public:
    static void Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();
};

// A phase counts as having work when the class (or a base below Component) declares
// its handler; the test sits inside the class, so private handlers are seen too.
#define SF_COMPONENT_HAS(T, H) (!std::is_same_v<decltype(&T::H), void (::sf::Component::*)()>)
#define SF_COMPONENT(T)                                                                                            \
public:                                                                                                            \
    static const char* StaticTypeName() { return #T; }                                                             \
    const char* TypeName() const override { return #T; }                                                           \
    void VisitFields(::sf::FieldVisitor& v) override { Visit(v); }                                                 \
    std::unique_ptr<::sf::Component> Clone() const override { return std::make_unique<T>(*this); }                 \
    unsigned Phases() const override {                                                                             \
        return (SF_COMPONENT_HAS(T, Start) ? StartPhase : 0u) | (SF_COMPONENT_HAS(T, Update) ? UpdatePhase : 0u) | \
               (SF_COMPONENT_HAS(T, LateUpdate) ? LateUpdatePhase : 0u);                                           \
    }                                                                                                              \
    bool BecomeCopyOf(const ::sf::Component& source) override {                                                    \
        if (typeid(*this) != typeid(T) || typeid(source) != typeid(T)) return false;                               \
        const T& from = static_cast<const T&>(source);                                                             \
        this->~T();                                                                                                \
        ::new (static_cast<void*>(this)) T(from);                                                                  \
        return true;                                                                                               \
    }

#define SF_REGISTER_COMPONENT(T)                                                       \
    namespace {                                                                        \
    const bool sf_registered_##T = [] {                                                \
        ::sf::ComponentRegistry::Register({#T, [] { return std::make_unique<T>(); }}); \
        return true;                                                                   \
    }();                                                                               \
    }

}  // namespace sf

#include "platform/GameObject.h"

namespace sf {

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace sf

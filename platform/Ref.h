#pragma once
// Weak references to scene objects and components. A reference held across frames
// (a field, a routine's local) reads as absent once its target is destroyed, and
// using an absent reference throws MissingReferenceError, which ends the current
// handler only. Nothing dangles.
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/Errors.h"

namespace sf {

class GameObject;
class Component;

// Shared between an object and every reference to it; cleared when it is destroyed.
struct Liveness {
    bool alive = true;
};

// Base of everything a Ref can point at.
class Tracked {
public:
    Tracked() : life_(std::make_shared<Liveness>()) {}
    // A copy is a new thing with its own liveness.
    Tracked(const Tracked&) : life_(std::make_shared<Liveness>()) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<Liveness>& LivenessToken() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Liveness> life_;
};

// What the content loader and the template cloner see of any Ref<T>.
class RefBase {
public:
    virtual ~RefBase() = default;
    Tracked* Target() const { return (life_ && life_->alive) ? target_ : nullptr; }
    // Points the reference at `t`, which must be of the right type (or null).
    void SetTarget(Tracked* t) {
        target_ = t;
        life_ = t ? t->LivenessToken() : nullptr;
    }
    // For a reference to a component type: the component of that type on `obj`.
    // For a reference to an object: the object itself.
    virtual Tracked* ResolveOn(GameObject* obj) const = 0;
    virtual bool Accepts(Tracked* t) const = 0;
    virtual const char* TypeLabel() const = 0;

protected:
    Tracked* target_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

class Transform;
Tracked* FindComponentForRef(GameObject* obj, bool (*accepts)(Tracked*));
Tracked* ObjectAsTracked(GameObject* obj);
Tracked* TransformAsTracked(GameObject* obj);

template <class T>
class Ref final : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { SetTarget(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { SetTarget(static_cast<T*>(other.get())); }

    T* get() const { return static_cast<T*>(Target()); }
    explicit operator bool() const { return Target() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    Tracked* ResolveOn(GameObject* obj) const override;
    bool Accepts(Tracked* t) const override { return AcceptsStatic(t); }
    const char* TypeLabel() const override;
    static bool AcceptsStatic(Tracked* t) { return dynamic_cast<T*>(t) != nullptr; }

private:
    T& Deref() const {
        T* p = get();
        if (!p) throw MissingReferenceError(std::string("missing reference to ") + TypeLabel());
        return *p;
    }
};

template <class T>
Tracked* Ref<T>::ResolveOn(GameObject* obj) const {
    if constexpr (std::is_same_v<T, GameObject>) {
        return ObjectAsTracked(obj);
    } else if constexpr (std::is_same_v<T, Transform>) {
        return TransformAsTracked(obj);
    } else {
        return FindComponentForRef(obj, &Ref<T>::AcceptsStatic);
    }
}

template <class T>
const char* Ref<T>::TypeLabel() const {
    if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
    else if constexpr (std::is_same_v<T, Transform>) return "Transform";
    else if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
    else return typeid(T).name();
}

}  // namespace sf

#pragma once
// Weak references to scene objects and components. A reference held across frames
// (a field, a routine's local) reads as absent once its target is destroyed, and
// using an absent reference throws MissingReferenceError, which ends the current
// handler only. Nothing dangles.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/Errors.h"

namespace sf {

class GameObject;
class Component;
class Tracked;

// Every trackable thing owns a slot in one table of lives; a reference holds the slot
// and the generation it saw. Destroying (or recycling) a thing moves its slot's
// generation on, so every earlier reference reads as absent, also when the memory or
// the object itself is reused. Nothing is allocated per reference.
struct LifeHandle {
    std::uint32_t slot = 0;  // 0: no target
    std::uint32_t generation = 0;
    Tracked* get() const;
    bool alive() const { return get() != nullptr; }
};

struct LifeSlot {
    Tracked* target = nullptr;
    std::uint32_t generation = 0;
};

namespace detail {
// A static that is never torn down.
template <class T>
union Lasting {
    T v;
    constexpr Lasting() : v() {}
    ~Lasting() {}
};
}  // namespace detail

class Lives {
public:
    static std::uint32_t Acquire(Tracked* t);
    static void Release(std::uint32_t slot);
    // The thing stays, every reference to it so far reads as absent.
    static void Kill(std::uint32_t slot);
    static void Revive(std::uint32_t slot, Tracked* t);
    static const LifeSlot& At(std::uint32_t slot) { return Table()[slot]; }

private:
    // Slot 0 is taken by the first acquire and never holds anything.
#if defined(__EMSCRIPTEN__)
    // The browser's standard library (libc++ 13) cannot make a vector at compile time:
    // there the lists are made on first use, before any static object can ask, and
    // likewise never torn down.
    static std::vector<LifeSlot>& Table() {
        static auto* table = new std::vector<LifeSlot>();
        return *table;
    }
    static std::vector<std::uint32_t>& Free() {
        static auto* free = new std::vector<std::uint32_t>();
        return *free;
    }
#else
    // Constant-initialised, so it is there before any static object, and never torn
    // down, so static objects destroyed at exit can still give back their slots.
    static inline constinit detail::Lasting<std::vector<LifeSlot>> table_;
    static inline constinit detail::Lasting<std::vector<std::uint32_t>> free_;
    static std::vector<LifeSlot>& Table() { return table_.v; }
    static std::vector<std::uint32_t>& Free() { return free_.v; }
#endif
};

inline std::uint32_t Lives::Acquire(Tracked* t) {
    auto& table = Table();
    auto& free = Free();
    if (table.empty()) table.push_back(LifeSlot{});
    if (free.empty()) {
        table.push_back({t, 0});
        return std::uint32_t(table.size() - 1);
    }
    std::uint32_t slot = free.back();
    free.pop_back();
    table[slot].target = t;
    return slot;
}

inline void Lives::Release(std::uint32_t slot) {
    Kill(slot);
    Free().push_back(slot);
}

inline void Lives::Kill(std::uint32_t slot) {
    Table()[slot].target = nullptr;
    ++Table()[slot].generation;
}

inline void Lives::Revive(std::uint32_t slot, Tracked* t) { Table()[slot].target = t; }

inline Tracked* LifeHandle::get() const {
    if (slot == 0) return nullptr;
    const LifeSlot& s = Lives::At(slot);
    return s.generation == generation ? s.target : nullptr;
}

// Base of everything a Ref can point at.
class Tracked {
public:
    Tracked() : slot_(Lives::Acquire(this)) {}
    // A copy is a new thing with its own life.
    Tracked(const Tracked&) : slot_(Lives::Acquire(this)) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { Lives::Release(slot_); }

    bool IsAlive() const { return Lives::At(slot_).target != nullptr; }
    // A handle to this life of the thing (HandleOf below) reads as absent once it is
    // destroyed or recycled. A free function, so no game class's own names are hidden.
    friend LifeHandle HandleOf(const Tracked& t) { return {t.slot_, Lives::At(t.slot_).generation}; }

protected:
    void MarkDead() { Lives::Kill(slot_); }
    // A recycled thing starts a new life; handles to the old one stay absent.
    void Revive() { Lives::Revive(slot_, this); }

private:
    std::uint32_t slot_;
};

// What the content loader and the template cloner see of any Ref<T>.
class RefBase {
public:
    virtual ~RefBase() = default;
    Tracked* Target() const { return life_.get(); }
    // Points the reference at `t`, which must be of the right type (or null).
    void SetTarget(Tracked* t) { life_ = t ? HandleOf(*t) : LifeHandle{}; }
    // For a reference to a component type: the component of that type on `obj`.
    // For a reference to an object: the object itself.
    virtual Tracked* ResolveOn(GameObject* obj) const = 0;
    virtual bool Accepts(Tracked* t) const = 0;
    virtual const char* TypeLabel() const = 0;

protected:
    LifeHandle life_;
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
    Ref(const Ref<U>& other) {
        SetTarget(static_cast<T*>(other.get()));
    }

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
    if constexpr (std::is_same_v<T, GameObject>)
        return "GameObject";
    else if constexpr (std::is_same_v<T, Transform>)
        return "Transform";
    else if constexpr (requires { T::StaticTypeName(); })
        return T::StaticTypeName();
    else
        return typeid(T).name();
}

}  // namespace sf

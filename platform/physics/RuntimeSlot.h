#pragma once
// Holds the run-time state a physics component keeps beside its authored fields (its
// Bullet objects, its place in the world). Copying a component - instantiating a
// template or cloning a live object - copies the authored fields only: the copy's
// slot starts empty, so two components never share Bullet objects. The state type
// may stay incomplete where the component is declared, as long as the component's
// constructors are defined out of line, where it is complete.
#include <memory>

namespace sf {

template <class T>
class RuntimeSlot {
public:
    RuntimeSlot() = default;
    RuntimeSlot(const RuntimeSlot&) {}
    RuntimeSlot& operator=(const RuntimeSlot&) { return *this; }

    T* get() const { return ptr_.get(); }
    T* operator->() const { return ptr_.get(); }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset(T* p = nullptr) { ptr_.reset(p); }

private:
    // A plain function as deleter keeps the owner's destructor free of T's definition;
    // the owner's constructors (defined beside T) are where this gets instantiated.
    static void Delete(T* p) { delete p; }
    std::unique_ptr<T, void (*)(T*)> ptr_{nullptr, &Delete};
};

}  // namespace sf

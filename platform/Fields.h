#pragma once
// Authored fields. Every component and record declares its authored fields once:
//
//     template <class V> void Visit(V& v) { v("speed", speed); v("_target", _target); }
//
// and the content loader, the template cloner, the validator and the inspector are all
// visitors of that one list. A visitor overrides only the kinds it cares about.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ContentError.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sf {

class FieldVisitor;

// Names of an enumeration's values as they appear in content files. Declare them in
// the header of the enum, in the enum's own namespace (found by argument lookup):
//     enum class PlayerWeapons : int { Gun, ShotGun };
//     SF_ENUM_NAMES(PlayerWeapons, {0, "Gun"}, {1, "ShotGun"})
using EnumTableT = std::vector<std::pair<int, const char*>>;

#define SF_ENUM_NAMES(E, ...)                             \
    inline const ::sf::EnumTableT& SfEnumNames(E*) {      \
        static const ::sf::EnumTableT table{__VA_ARGS__}; \
        return table;                                     \
    }

// What a visitor sees of an asset field (Asset<T> in Assets.h).
class AssetSlotBase {
public:
    virtual ~AssetSlotBase() = default;
    virtual const std::string& Path() const = 0;
    // Loads (or finds in the cache) the asset at `path`; on failure leaves the slot
    // empty and adds the asset's own mistakes to `errors`.
    virtual bool Load(const std::string& path, ContentErrors& errors) = 0;
    virtual void Clear() = 0;
    virtual const char* Kind() const = 0;
};

// What a visitor sees of a std::vector field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    // Visits element i as an unnamed field (the visitor gets a null name).
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

// What a visitor sees of a nested record (a struct with its own Visit).
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void VisitFields(FieldVisitor& v) = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(const char* name, T& value);

    // A null name means "the element itself" (inside a list).
    virtual void Int(const char*, int&) {}
    virtual void Float(const char*, float&) {}
    virtual void Bool(const char*, bool&) {}
    virtual void String(const char*, std::string&) {}
    virtual void Floats(const char*, float*, int /*count*/) {}  // Vec2, Vec3, Vec4
    virtual void Rotation(const char*, Quat&) {}                // Euler degrees in content
    virtual void ColorValue(const char*, Color&) {}
    virtual void Enum(const char*, int&, const EnumTableT&) {}
    virtual void Reference(const char*, RefBase&) {}
    virtual void Asset(const char*, AssetSlotBase&) {}
    virtual void List(const char*, ListAccess&) {}
    virtual void Record(const char*, RecordAccess&) {}
};

namespace detail {

template <class T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& v) : v_(v) {}
    size_t Size() const override { return v_.size(); }
    void Resize(size_t n) override { v_.resize(n); }
    void VisitElement(size_t i, FieldVisitor& v) override { v(nullptr, v_[i]); }

private:
    std::vector<T>& v_;
};

template <class T>
class StructAccess final : public RecordAccess {
public:
    explicit StructAccess(T& r) : r_(r) {}
    void VisitFields(FieldVisitor& v) override { r_.Visit(v); }

private:
    T& r_;
};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, int>)
        Int(name, value);
    else if constexpr (std::is_same_v<T, float>)
        Float(name, value);
    else if constexpr (std::is_same_v<T, bool>)
        Bool(name, value);
    else if constexpr (std::is_same_v<T, std::string>)
        String(name, value);
    else if constexpr (std::is_same_v<T, Vec2>)
        Floats(name, &value.x, 2);
    else if constexpr (std::is_same_v<T, Vec3>)
        Floats(name, &value.x, 3);
    else if constexpr (std::is_same_v<T, Vec4>)
        Floats(name, &value.x, 4);
    else if constexpr (std::is_same_v<T, Quat>)
        Rotation(name, value);
    else if constexpr (std::is_same_v<T, Color>)
        ColorValue(name, value);
    else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "authored enums are int-sized");
        Enum(name, reinterpret_cast<int&>(value), SfEnumNames(static_cast<T*>(nullptr)));
    } else if constexpr (std::is_base_of_v<RefBase, T>)
        Reference(name, value);
    else if constexpr (std::is_base_of_v<AssetSlotBase, T>)
        Asset(name, value);
    else if constexpr (detail::IsVector<T>::value) {
        detail::VectorAccess access(value);
        List(name, access);
    } else {
        detail::StructAccess<T> access(value);
        Record(name, access);
    }
}

}  // namespace sf

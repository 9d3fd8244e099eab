#pragma once
// Authored assets: templates, materials, sounds, animation controllers, data records.
// A field of type Asset<T> holds a path under assets/ and the loaded asset; each asset
// kind tells how it loads by specialising AssetTraits<T>. Loaded assets are cached by
// path, so every user of a path shares one instance.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Errors.h"
#include "platform/Fields.h"

namespace sf {

// Specialise for each asset kind:
//   static const char* Kind();
//   static std::shared_ptr<T> Load(const std::string& path, ContentErrors& errors);
// `path` is relative to the assets folder and already checked to stay inside it. On
// failure the loader returns null and adds its mistakes, each naming its file.
template <class T>
struct AssetTraits;

class AssetDatabase {
public:
    // The assets folder; by default the source tree's assets/.
    static const std::string& Root();
    static void SetRoot(std::string root);
    // The file behind an asset path ("sounds/shot.json" -> "<root>/sounds/shot.json").
    static std::string FullPath(const std::string& path);
    // How errors show a file: "assets/sounds/shot.json", or under the folder the user
    // named (SetRootNamed), so the message points at the file that holds the mistake.
    static std::string DisplayPath(const std::string& path);
    // SetRoot for a folder the user named (--assets): errors then show it.
    static void SetRootNamed(std::string root);
    // True when `path` is relative, has no ".." part and no odd characters.
    static bool IsSafePath(const std::string& path);
    static bool ReadText(const std::string& path, std::string& text, std::string& error);

    // The asset at `path`, loaded once and shared; null when it does not load, with
    // its mistakes added to `errors`. (Content files become JSON in JsonReader.)
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path, ContentErrors& errors);
    // Loads or throws ConfigurationError; for code that knows the asset exists.
    template <class T>
    static std::shared_ptr<T> LoadOrThrow(const std::string& path);
    static void ClearCache();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& Cache();
    // Assets that did not load, with their mistakes: a refused file is read once, not
    // again by every user of it (a large broken file would otherwise cost its whole
    // read and parse each time).
    static std::map<Key, ContentErrors>& Refused();
};

template <class T>
class Asset final : public AssetSlotBase {
public:
    Asset() = default;
    explicit Asset(std::shared_ptr<T> p, std::string path = {}) : ptr_(std::move(p)), path_(std::move(path)) {}

    T* get() const { return ptr_.get(); }
    const std::shared_ptr<T>& shared() const { return ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    const std::string& Path() const override { return path_; }
    bool Load(const std::string& path, ContentErrors& errors) override {
        ptr_ = AssetDatabase::Load<T>(path, errors);
        path_ = ptr_ ? path : std::string();
        return ptr_ != nullptr;
    }
    void Clear() override {
        ptr_.reset();
        path_.clear();
    }
    const char* Kind() const override { return AssetTraits<T>::Kind(); }

private:
    T& Deref() const {
        if (!ptr_) throw MissingReferenceError(std::string("missing ") + AssetTraits<T>::Kind() + " asset");
        return *ptr_;
    }
    std::shared_ptr<T> ptr_;
    std::string path_;
};

template <class T>
std::shared_ptr<T> AssetDatabase::Load(const std::string& path, ContentErrors& errors) {
    if (!IsSafePath(path)) {
        errors.push_back({DisplayPath(path), "", "an asset path must be relative to assets/ and stay inside it", {}});
        return nullptr;
    }
    Key key{std::type_index(typeid(T)), path};
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
    auto& refused = Refused();
    if (auto it = refused.find(key); it != refused.end()) {
        errors.insert(errors.end(), it->second.begin(), it->second.end());
        return nullptr;
    }
    const size_t before = errors.size();
    std::shared_ptr<T> loaded = AssetTraits<T>::Load(path, errors);
    if (loaded)
        cache[key] = loaded;
    else
        refused[key] = ContentErrors(errors.begin() + std::ptrdiff_t(before), errors.end());
    return loaded;
}

template <class T>
std::shared_ptr<T> AssetDatabase::LoadOrThrow(const std::string& path) {
    ContentErrors errors;
    auto p = Load<T>(path, errors);
    if (!p) throw ConfigurationError(ToLines(errors));
    return p;
}

// --- Data assets: records authored as JSON files, {"type": "GameSettings", ...fields}.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    virtual const char* TypeName() const = 0;
    virtual void VisitFields(FieldVisitor& v) = 0;
};

struct DataAssetType {
    std::string name;
    std::function<std::unique_ptr<DataAsset>()> create;
};
class DataAssetRegistry {
public:
    static void Register(DataAssetType type);
    static const DataAssetType* Find(const std::string& name);
    // A data asset file's document, read and checked by the game's rules; null, with
    // every mistake added to `errors`, when it does not make one.
    static std::shared_ptr<DataAsset> Read(const nlohmann::json& doc, const std::string& file, ContentErrors& errors);
};

#define SF_DATA_ASSET(T)                                 \
public:                                                  \
    static const char* StaticTypeName() { return #T; }   \
    const char* TypeName() const override { return #T; } \
    void VisitFields(::sf::FieldVisitor& v) override { Visit(v); }

#define SF_REGISTER_DATA_ASSET(T)                                                      \
    namespace {                                                                        \
    const bool sf_registered_asset_##T = [] {                                          \
        ::sf::DataAssetRegistry::Register({#T, [] { return std::make_unique<T>(); }}); \
        return true;                                                                   \
    }();                                                                               \
    }

template <>
struct AssetTraits<DataAsset> {
    static const char* Kind() { return "data"; }
    static std::shared_ptr<DataAsset> Load(const std::string& path, ContentErrors& errors);
};

template <class T>
requires std::is_base_of_v<DataAsset, T>
struct AssetTraits<T> {
    static const char* Kind() { return T::StaticTypeName(); }
    static std::shared_ptr<T> Load(const std::string& path, ContentErrors& errors) {
        // Through the untyped cache, so every typed view shares one instance.
        auto base = AssetDatabase::Load<DataAsset>(path, errors);
        if (!base) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(base);
        if (!typed)
            errors.push_back({AssetDatabase::DisplayPath(path),
                              "/type",
                              std::string("is a ") + base->TypeName() + ", not a " + T::StaticTypeName(),
                              {}});
        return typed;
    }
};

}  // namespace sf

/*
 * Resolves asset paths against one shared root and builds data records from JSON. The typed loads
 * in the header go through Cache and Refused, so a success and a failure are both remembered until
 * ClearCache. For a data record, the file is parsed, its "type" is looked up in the registry, and
 * the new object has its fields filled and then its content rules checked. A type must be
 * registered before a record naming it is read.
 */
#include "platform/Assets.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/ContentLoader.h"
#include "platform/ContentRules.h"
#include "platform/JsonReader.h"

namespace sf {

namespace {
std::string& RootStorage() {
    static std::string root = std::string(SLOWFIRE_SOURCE_DIR) + "/assets";
    return root;
}
// A local static exists from its first call, so registrations run by static initialisers of other
// files find the map ready whatever their order.
std::map<std::string, DataAssetType>& DataTypes() {
    static std::map<std::string, DataAssetType> types;
    return types;
}

std::string& ShownRoot() {
    static std::string shown = "assets";
    return shown;
}
}  // namespace

const std::string& AssetDatabase::Root() { return RootStorage(); }
void AssetDatabase::SetRoot(std::string root) {
    RootStorage() = std::move(root);
    ShownRoot() = "assets";
    // Cache keys hold only the relative path, so an entry kept from the old folder would answer
    // for the new one.
    ClearCache();
}

void AssetDatabase::SetRootNamed(std::string root) {
    std::string shown = root;
    while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    SetRoot(std::move(root));
    // Set after SetRoot, which resets the shown name to "assets"; a root given as "mods/" is shown
    // as "mods".
    ShownRoot() = std::move(shown);
}

std::string AssetDatabase::FullPath(const std::string& path) { return Root() + "/" + path; }
std::string AssetDatabase::DisplayPath(const std::string& path) { return ShownRoot() + "/" + path; }

bool AssetDatabase::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    for (unsigned char ch : path)
        if (ch < 0x20 || ch == 0x7f) return false;
    // Whole parts are compared, so "a/../b" and "a//b" are refused while "a..b" passes.
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

bool AssetDatabase::ReadText(const std::string& path, std::string& text, std::string& error) {
    return JsonReader::ReadBytes(FullPath(path), text, error);
}

std::map<AssetDatabase::Key, std::shared_ptr<void>>& AssetDatabase::Cache() {
    static std::map<Key, std::shared_ptr<void>> cache;
    return cache;
}

std::map<AssetDatabase::Key, ContentErrors>& AssetDatabase::Refused() {
    static std::map<Key, ContentErrors> refused;
    return refused;
}

void AssetDatabase::ClearCache() {
    Cache().clear();
    Refused().clear();
}

// A name registered twice keeps the later type.
void DataAssetRegistry::Register(DataAssetType type) { DataTypes()[type.name] = std::move(type); }

const DataAssetType* DataAssetRegistry::Find(const std::string& name) {
    auto it = DataTypes().find(name);
    return it == DataTypes().end() ? nullptr : &it->second;
}

namespace {
// Wraps a data asset so the component field reader can fill it.
class DataAssetHolder final : public Component {
public:
    DataAsset* asset = nullptr;
    const char* TypeName() const override { return "DataAsset"; }
    void VisitFields(FieldVisitor& v) override { asset->VisitFields(v); }
    std::unique_ptr<Component> Clone() const override { return nullptr; }
};
}  // namespace

std::shared_ptr<DataAsset> AssetTraits<DataAsset>::Load(const std::string& path, ContentErrors& errors) {
    nlohmann::json doc;
    if (!JsonReader::ReadAsset(path, doc, errors)) return nullptr;
    return DataAssetRegistry::Read(doc, AssetDatabase::DisplayPath(path), errors);
}

std::shared_ptr<DataAsset> DataAssetRegistry::Read(const nlohmann::json& doc, const std::string& file,
                                                   ContentErrors& errors) {
    // The tests run in this order because looking up a missing key in a const document is
    // undefined.
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        errors.push_back({file, "", "a data asset is an object with a \"type\"", {}});
        return nullptr;
    }
    const DataAssetType* type = DataAssetRegistry::Find(doc["type"].get<std::string>());
    if (!type) {
        errors.push_back({file, "/type", "unknown data asset type \"" + doc["type"].get<std::string>() + "\"", {}});
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = type->create();
    DataAssetHolder holder;
    holder.asset = asset.get();
    // The fields are read from a copy without "type", which picks the class and is not one of its
    // fields.
    nlohmann::json fields = doc;
    fields.erase("type");
    // The list may arrive with earlier mistakes in it, so only growth counts: 2 before and 3 after
    // the rules gives null, 2 and 2 gives the asset.
    size_t before = errors.size();
    if (!ContentLoader::ApplyFields(holder, fields, file, errors)) return nullptr;
    RuleReport report(file, "", &fields, errors);
    ContentRules::Check(*asset, report);
    return errors.size() == before ? asset : nullptr;
}

}  // namespace sf

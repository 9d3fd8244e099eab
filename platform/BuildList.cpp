/*
 * Turns the JSON build list into the scene table that is searched by name or number. Load reads
 * the asset and hands the document to LoadJson, which passes each array element to ReadEntry.
 * Accepted entries land in scenes_, where the two Find methods serve both outside callers and the
 * duplicate checks made during reading. Problems are collected in the caller's error list, and a
 * single one leaves the table empty.
 */
#include "platform/BuildList.h"

#include <cstdint>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/JsonReader.h"

namespace sf {

using json = nlohmann::json;

bool BuildList::Load(const std::string& assetPath, std::vector<ContentError>& errors) {
    scenes_.clear();
    json doc;
    if (!JsonReader::ReadAsset(assetPath, doc, errors)) return false;
    return LoadJson(doc, AssetDatabase::DisplayPath(assetPath), errors);
}

bool BuildList::LoadJson(const json& doc, const std::string& file, std::vector<ContentError>& errors) {
    scenes_.clear();
    // The caller's vector may already hold errors from other files, so success is judged by
    // whether it grew, not by whether it is empty.
    size_t before = errors.size();
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        errors.push_back({file, "", "a build list is an object with an array \"scenes\"", {}});
        return false;
    }
    if (doc["scenes"].empty())
        errors.push_back({file, "/scenes", "the game needs at least one scene to start", "a build list has scenes"});
    for (auto& [key, value] : doc.items())
        if (key != "scenes") errors.push_back({file, JsonReader::Child("", key), "unknown field", {}});
    const json& list = doc["scenes"];
    for (size_t i = 0; i < list.size(); ++i) ReadEntry(list[i], "/scenes/" + std::to_string(i), file, errors);
    if (errors.size() == before) return true;
    scenes_.clear();
    return false;
}

bool BuildList::ReadEntry(const json& j, const std::string& path, const std::string& file,
                          std::vector<ContentError>& errors) {
    // Always gives false, so `return fail` abandons the entry while `ok = fail` notes the problem
    // and lets the later checks run.
    auto fail = [&](const std::string& where, const std::string& message) {
        errors.push_back({file, path + where, message, {}});
        return false;
    };
    if (!j.is_object()) return fail("", "expected {\"number\": n, \"name\": \"...\", \"file\": \"...\"}");
    static const std::set<std::string> keys = {"number", "name", "file"};
    bool ok = true;
    for (auto& [key, value] : j.items())
        if (!keys.count(key)) ok = fail(JsonReader::Child("", key), "unknown field");
    int number = 0;
    if (!j.contains("number") || !JsonReader::Int(j["number"], 0, INT32_MAX, number))
        return fail("/number", "expected a scene number 0 or more");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return fail("/name", "expected a non-empty scene name");
    if (!j.contains("file") || !j["file"].is_string()) return fail("/file", "expected the path of a scene file");
    BuildScene scene{number, j["name"].get<std::string>(), j["file"].get<std::string>()};
    // scenes_ holds just the entries accepted so far, so the later of two equal numbers is
    // reported: with valid entries numbered 0, 1, 0 the error path is /scenes/2/number.
    if (FindByNumber(scene.number))
        ok = fail("/number", "scene number " + std::to_string(scene.number) + " is used twice");
    if (FindByName(scene.name)) ok = fail("/name", "scene name \"" + scene.name + "\" is used twice");
    // An unsafe path is refused before the disk is touched. The error_code overload makes a failed
    // lookup count as a missing file instead of throwing.
    if (!AssetDatabase::IsSafePath(scene.file))
        ok = fail("/file", "\"" + scene.file + "\" must be relative to assets/ and stay inside it");
    else if (std::error_code ec; !std::filesystem::is_regular_file(AssetDatabase::FullPath(scene.file), ec))
        ok = fail("/file", "no scene file " + AssetDatabase::DisplayPath(scene.file));
    if (ok) scenes_.push_back(std::move(scene));
    return ok;
}

// The pointer leads into scenes_, so the next Load or LoadJson invalidates it.
const BuildScene* BuildList::FindByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const BuildScene* BuildList::FindByNumber(int number) const {
    for (auto& s : scenes_)
        if (s.number == number) return &s;
    return nullptr;
}

std::string BuildList::Summary() const {
    std::string out;
    for (auto& s : scenes_) out += (out.empty() ? "" : ", ") + std::to_string(s.number) + " " + s.name;
    return out.empty() ? "no scenes" : out;
}

}  // namespace sf

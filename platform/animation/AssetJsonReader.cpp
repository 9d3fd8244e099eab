/*
 * Checks parsed JSON members strictly and turns each mismatch into an entry that pairs the file
 * with a JSON path. The member readers share one path: Member finds the value or reports it
 * missing, a type check follows, and TypeName words the complaint. They return false instead of
 * throwing, so a caller can carry on and gather further mistakes. All of them write to the error
 * list passed in by the caller, which must outlive the reader.
 */
#include "platform/animation/AssetJsonReader.h"

#include <cstdint>

#include "platform/JsonReader.h"

namespace sf {

namespace {
// A file with more mistakes than this is broken beyond listing them all.
constexpr size_t kMaxErrors = 20;
}  // namespace

AssetJsonReader::json AssetJsonReader::Parse(const std::string& text) {
    json doc;
    // Syntax errors go straight into the shared list, so the limit in Error does not apply to
    // them.
    JsonReader::Parse(text, file_, doc, errors_);
    return doc;
}

void AssetJsonReader::Error(const std::string& path, const std::string& message) {
    // The limit counts from the list's size at construction: with 5 entries already there, this
    // reader stops adding at 25. Past it messages are dropped, but the readers still return false
    // and ok() stays false.
    if (errorCount() < kMaxErrors) errors_.push_back({file_, path, message, {}});
}

bool AssetJsonReader::Object(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) {
        Error(path, "expected an object, got " + TypeName(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* name : allowed) known = known || it.key() == name;
        // An unknown member does not make the result false, so the caller still reads the known
        // ones and reports their mistakes too.
        if (!known) Error(path + "/" + it.key(), "unknown member \"" + it.key() + "\"");
    }
    return true;
}

bool AssetJsonReader::Array(const json& j, const std::string& path) {
    if (j.is_array()) return true;
    Error(path, "expected an array, got " + TypeName(j));
    return false;
}

const AssetJsonReader::json* AssetJsonReader::Member(const json& obj, const char* name, const std::string& path,
                                                     bool required) {
    // nlohmann's find returns end() for a non-object as well, so such a value looks like one with
    // the member missing.
    auto it = obj.find(name);
    if (it == obj.end()) {
        if (required) Error(Join(path, name), "missing");
        return nullptr;
    }
    // The pointer refers into `obj`, so it is valid only while that document lives unchanged.
    return &*it;
}

bool AssetJsonReader::Number(const json& obj, const char* name, const std::string& path, float& out, bool required) {
    const json* j = Member(obj, name, path, required);
    if (!j) return false;
    if (!JsonReader::Float(*j, out)) {
        // The range is part of the wording because TypeName calls an oversized value "a number"
        // too.
        Error(Join(path, name), "expected a number within a float's range, got " + TypeName(*j));
        return false;
    }
    return true;
}

bool AssetJsonReader::Integer(const json& obj, const char* name, const std::string& path, int& out, bool required) {
    const json* j = Member(obj, name, path, required);
    if (!j) return false;
    if (!JsonReader::Int(*j, INT32_MIN, INT32_MAX, out)) {
        Error(Join(path, name), "expected a 32-bit integer, got " + TypeName(*j));
        return false;
    }
    return true;
}

bool AssetJsonReader::Bool(const json& obj, const char* name, const std::string& path, bool& out, bool required) {
    const json* j = Member(obj, name, path, required);
    if (!j) return false;
    // No conversion is made: 0, 1 and an explicit null are all errors, even for an optional
    // member.
    if (!j->is_boolean()) {
        Error(Join(path, name), "expected true or false, got " + TypeName(*j));
        return false;
    }
    out = j->get<bool>();
    return true;
}

bool AssetJsonReader::String(const json& obj, const char* name, const std::string& path, std::string& out,
                             bool required) {
    const json* j = Member(obj, name, path, required);
    if (!j) return false;
    if (!j->is_string()) {
        Error(Join(path, name), "expected a string, got " + TypeName(*j));
        return false;
    }
    out = j->get<std::string>();
    return true;
}

// `out` must have room for `count` floats.
bool AssetJsonReader::Floats(const json& j, const std::string& path, float* out, int count) {
    if (JsonReader::Floats(j, out, count)) return true;
    Error(path, "expected " + std::to_string(count) + " numbers, got " + TypeName(j));
    return false;
}

bool AssetJsonReader::ColorValue(const json& j, const std::string& path, Color& out) {
    if (JsonReader::ColorValue(j, out)) return true;
    Error(path, "expected a colour [r, g, b, a] or \"#rrggbb\", got " + TypeName(j));
    return false;
}

std::string AssetJsonReader::TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        // The length lets Floats say "expected 4 numbers, got an array of 3".
        case json::value_t::array: return "an array of " + std::to_string(j.size());
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_float: return "a number";
        case json::value_t::number_integer:
        // The parser stores non-negative integers as unsigned and negative ones as signed; authors
        // see one name for both.
        case json::value_t::number_unsigned: return "an integer";
        default: return "something else";
    }
}

}  // namespace sf

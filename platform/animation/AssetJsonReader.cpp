#include "platform/animation/AssetJsonReader.h"

#include <cctype>

namespace sf {

namespace {
// A file with more mistakes than this is broken beyond listing them all.
constexpr size_t kMaxErrors = 20;
}  // namespace

AssetJsonReader::json AssetJsonReader::Parse(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        Error("", std::string("invalid JSON: ") + e.what());
        return json();
    }
}

void AssetJsonReader::Error(const std::string& path, const std::string& message) {
    if (errors_.size() < kMaxErrors) errors_.push_back({file_, path, message});
}

std::string AssetJsonReader::Message() const {
    std::string out;
    for (auto& e : errors_) out += (out.empty() ? "" : "; ") + e.ToString();
    return out;
}

bool AssetJsonReader::Object(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) {
        Error(path, "expected an object, got " + TypeName(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* name : allowed) known = known || it.key() == name;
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
    auto it = obj.find(name);
    if (it == obj.end()) {
        if (required) Error(Join(path, name), "missing");
        return nullptr;
    }
    return &*it;
}

bool AssetJsonReader::Number(const json& obj, const char* name, const std::string& path, float& out, bool required) {
    const json* j = Member(obj, name, path, required);
    if (!j) return false;
    if (!j->is_number()) {
        Error(Join(path, name), "expected a number, got " + TypeName(*j));
        return false;
    }
    out = j->get<float>();
    return true;
}

bool AssetJsonReader::Integer(const json& obj, const char* name, const std::string& path, int& out, bool required) {
    const json* j = Member(obj, name, path, required);
    if (!j) return false;
    if (!j->is_number_integer()) {
        Error(Join(path, name), "expected an integer, got " + TypeName(*j));
        return false;
    }
    out = j->get<int>();
    return true;
}

bool AssetJsonReader::Bool(const json& obj, const char* name, const std::string& path, bool& out, bool required) {
    const json* j = Member(obj, name, path, required);
    if (!j) return false;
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

bool AssetJsonReader::Floats(const json& j, const std::string& path, float* out, int count) {
    bool shaped = j.is_array() && j.size() == size_t(count);
    for (size_t i = 0; shaped && i < j.size(); ++i) shaped = j[i].is_number();
    if (!shaped) {
        Error(path, "expected " + std::to_string(count) + " numbers, got " + TypeName(j));
        return false;
    }
    for (int i = 0; i < count; ++i) out[i] = j[size_t(i)].get<float>();
    return true;
}

bool AssetJsonReader::ColorValue(const json& j, const std::string& path, Color& out) {
    if (j.is_string() && HexColor(j.get<std::string>(), out)) return true;
    bool shaped = j.is_array() && (j.size() == 3 || j.size() == 4);
    for (size_t i = 0; shaped && i < j.size(); ++i) shaped = j[i].is_number();
    if (!shaped) {
        Error(path, "expected a colour [r, g, b, a] or \"#rrggbb\", got " + TypeName(j));
        return false;
    }
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f);
    return true;
}

bool AssetJsonReader::HexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return false;
        channels[c] = float(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.f;
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::string AssetJsonReader::TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array of " + std::to_string(j.size());
        case json::value_t::string: return "a string";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_float: return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        default: return "something else";
    }
}

}  // namespace sf

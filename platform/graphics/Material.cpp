#include "platform/graphics/Material.h"

#include <nlohmann/json.hpp>

namespace sf {

Color Material::GetColor(std::string_view property) const {
    for (auto& [n, c] : colors_)
        if (n == property) return c;
    return Color::Clear();
}

void Material::SetColor(std::string_view property, Color c) {
    for (auto& [n, existing] : colors_)
        if (n == property) {
            existing = c;
            return;
        }
    colors_.emplace_back(std::string(property), c);
}

bool Material::HasProperty(std::string_view property) const {
    for (auto& [n, c] : colors_)
        if (n == property) return true;
    return false;
}

namespace {
bool ParseColor(const nlohmann::json& j, Color& c) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}
}  // namespace

std::shared_ptr<Material> AssetTraits<Material>::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!AssetDatabase::ReadText(path, text, error)) return nullptr;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("invalid JSON: ") + e.what();
        return nullptr;
    }
    if (!doc.is_object()) {
        error = "/: a material is an object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = path;
    for (auto& [key, value] : doc.items()) {
        Color c;
        if (key == "color" || key == "emission") {
            if (!ParseColor(value, c)) {
                error = "/" + key + ": expected a colour [r, g, b(, a)]";
                return nullptr;
            }
            m->SetColor(key == "color" ? Material::kMainColor : Material::kEmissionColor, c);
        } else if (key == "blend") {
            std::string b = value.is_string() ? value.get<std::string>() : "";
            if (b == "opaque") m->blend = BlendMode::Opaque;
            else if (b == "alpha") m->blend = BlendMode::Alpha;
            else if (b == "additive") m->blend = BlendMode::Additive;
            else {
                error = "/blend: expected \"opaque\", \"alpha\" or \"additive\"";
                return nullptr;
            }
        } else if (key == "colors" && value.is_object()) {
            for (auto& [prop, cv] : value.items()) {
                if (!ParseColor(cv, c)) {
                    error = "/colors/" + prop + ": expected a colour [r, g, b(, a)]";
                    return nullptr;
                }
                m->SetColor(prop, c);
            }
        } else {
            error = "/" + key + ": unknown field";
            return nullptr;
        }
    }
    return m;
}

}  // namespace sf

#include "platform/graphics/Material.h"

#include <nlohmann/json.hpp>

#include "platform/ContentLoader.h"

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

std::shared_ptr<Material> AssetTraits<Material>::Load(const std::string& path, std::string& error) {
    nlohmann::json doc;
    if (!AssetDatabase::ReadJson(path, doc, error)) return nullptr;
    if (!doc.is_object()) {
        error = "/: a material is an object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = path;
    for (auto& [key, value] : doc.items()) {
        Color c;
        if (key == "color" || key == "emission") {
            if (!ReadColorJson(value, c)) {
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
        } else if (key == "rim") {
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 4) {
                error = "/rim: expected a number from 0 to 4";
                return nullptr;
            }
            m->rim = value.get<float>();
        } else if (key == "colors" && value.is_object()) {
            for (auto& [prop, cv] : value.items()) {
                if (!ReadColorJson(cv, c)) {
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

/*
 * Looks up and stores a material's colours by name with a linear scan, and builds materials from
 * JSON documents. Loading by path reads the document, passes it to FromJson and then renames the
 * result. Mistakes are appended to the caller's error list and checking carries on to the next
 * key, so one pass reports them all; a document that added errors yields null, not a half-filled
 * material.
 */
#include "platform/graphics/Material.h"

#include <nlohmann/json.hpp>

#include "platform/JsonReader.h"

namespace sf {

// An unlisted name reads as Color::Clear(), the same as a stored clear colour; HasProperty tells
// the two apart.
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

std::shared_ptr<Material> AssetTraits<Material>::Load(const std::string& path, ContentErrors& errors) {
    nlohmann::json doc;
    if (!JsonReader::ReadAsset(path, doc, errors)) return nullptr;
    auto m = Material::FromJson(doc, AssetDatabase::DisplayPath(path), errors);
    // FromJson named it by the display path, which suits messages; a loaded asset goes by its own
    // path.
    if (m) m->name = path;
    return m;
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& doc, const std::string& file,
                                             ContentErrors& errors) {
    if (!doc.is_object()) {
        errors.push_back({file, "", "a material is an object", {}});
        return nullptr;
    }
    // The caller's list may already hold errors, so success means it didn't grow: 2 entries before
    // and 2 after returns the material.
    const size_t before = errors.size();
    auto fail = [&](const std::string& at, std::string message) {
        errors.push_back({file, at, std::move(message), {}});
    };
    auto m = std::make_shared<Material>();
    m->name = file;
    for (auto& [key, value] : doc.items()) {
        const std::string at = JsonReader::Child("", key);
        Color c;
        if (key == "color" || key == "emission") {
            if (JsonReader::ColorValue(value, c))
                m->SetColor(key == "color" ? Material::kMainColor : Material::kEmissionColor, c);
            else
                fail(at, "expected a colour [r, g, b(, a)]");
        } else if (key == "blend") {
            std::string b = value.is_string() ? value.get<std::string>() : "";
            if (b == "opaque")
                m->blend = BlendMode::Opaque;
            else if (b == "alpha")
                m->blend = BlendMode::Alpha;
            else if (b == "additive")
                m->blend = BlendMode::Additive;
            else
                fail(at, "expected \"opaque\", \"alpha\" or \"additive\"");
        } else if (key == "rim") {
            // The type test comes first because get<double>() throws on a string.
            if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 4)
                m->rim = value.get<float>();
            else
                fail(at, "expected a number from 0 to 4");
        } else if (key == "colors" && value.is_object()) {
            // items() runs in key order, so "_Color" here replaces an earlier "color", while
            // "emission" comes later and replaces "_EmissionColor".
            for (auto& [prop, cv] : value.items()) {
                if (JsonReader::ColorValue(cv, c))
                    m->SetColor(prop, c);
                else
                    fail(JsonReader::Child(at, prop), "expected a colour [r, g, b(, a)]");
            }
        } else {
            fail(at, "unknown field");
        }
    }
    return errors.size() == before ? m : nullptr;
}

}  // namespace sf

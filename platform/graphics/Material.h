#pragma once
// A material: named colours ("_Color" is the main one, "_EmissionColor" the glow), a
// blend mode and the strength of a rim light along the silhouette (characters switch it
// on to stand out of the scene; its colour is the scene's). Authored as JSON under
// assets/materials/:
//   { "color": [0.8, 0.2, 0.2, 1], "emission": [0, 0, 0, 1], "blend": "opaque",
//     "rim": 0.8, "colors": { "_RimColor": [1, 1, 1, 1] } }
// Renderers share the asset; a renderer's material() is its own copy (see RenderComponent).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/render/RenderFrame.h"

namespace sf {

class Material {
public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kEmissionColor = "_EmissionColor";

    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color c);
    bool HasProperty(std::string_view property) const;
    Color color() const { return GetColor(kMainColor); }
    void SetMainColor(Color c) { SetColor(kMainColor, c); }

    BlendMode blend = BlendMode::Opaque;
    float rim = 0.f;  // 0: no rim light; 1: the scene's full rim colour
    std::string name;

    // A material file's document: {"color": ..., "emission": ..., "blend": ..., "colors": {name: colour}}.
    // Null, with every mistake added to `errors`, when it is not one.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& doc, const std::string& file,
                                              ContentErrors& errors);

private:
    // A handful of entries at most: a flat list beats a map.
    std::vector<std::pair<std::string, Color>> colors_{{kMainColor, Color::White()}, {kEmissionColor, Color::Black()}};
};

template <>
struct AssetTraits<Material> {
    static const char* Kind() { return "material"; }
    static std::shared_ptr<Material> Load(const std::string& path, ContentErrors& errors);
};

}  // namespace sf

#pragma once
// The picture an Image shows, replaceable at run time (a full heart for an empty
// one, one weapon icon for another). Either a vector shape drawn in code at any size
// ("box", "roundedBox", "circle", "ring", "heart", "softCircle", "warning") or a PNG file under
// assets/ ("ui/icons/pistol.png"). In content a sprite field holds that name or path;
// loading checks that the name is known or that the file is a readable picture, so a
// typo fails when the scene loads, not when the widget first draws.
#include <memory>
#include <string>

#include "platform/Assets.h"

namespace sf::ui {

class Sprite {
public:
    enum class Shape { Box, RoundedBox, Circle, Ring, Heart, SoftCircle, Warning, Picture };

    Shape shape = Shape::Box;
    std::string path;  // the name or asset path it was loaded from
    int width = 0;     // pixels of a picture; 0 for shapes
    int height = 0;

    // Box and rounded box are drawn as paths; the others sample a texture.
    bool textured() const { return shape != Shape::Box && shape != Shape::RoundedBox; }
    // Width over height of the picture (1 for the round shapes, 0: follows the rect).
    float aspect() const;

    // A shape name or a PNG path; throws ConfigurationError naming it when it is
    // neither. For code that swaps pictures: `image->sprite = Sprite::Get("heart");`.
    static Asset<Sprite> Get(const std::string& nameOrPath);
    static std::shared_ptr<Sprite> Load(const std::string& nameOrPath, std::string& error);
};

}  // namespace sf::ui

namespace sf {
template <>
struct AssetTraits<ui::Sprite> {
    static const char* Kind() { return "sprite"; }
    static std::shared_ptr<ui::Sprite> Load(const std::string& path, ContentErrors& errors) {
        std::string error;
        auto sprite = ui::Sprite::Load(path, error);
        if (!sprite) errors.push_back({AssetDatabase::DisplayPath(path), "", error, {}});
        return sprite;
    }
};
}  // namespace sf

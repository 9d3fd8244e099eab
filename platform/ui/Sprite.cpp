/*
 * Turns a shape name or a PNG path into a Sprite and gives the proportions it is drawn with. Load
 * tries the shape table first, then the file checks, reading only the picture's size; the renderer
 * decodes the pixels when it first needs a texture. A failure comes back as null with the reason
 * in `error`.
 */
#include "platform/ui/Sprite.h"

#include <stb/stb_image.h>

#include <cctype>
#include <filesystem>
#include <utility>

namespace sf::ui {
namespace {

constexpr std::pair<const char*, Sprite::Shape> kShapes[] = {
    {"box", Sprite::Shape::Box},         {"roundedBox", Sprite::Shape::RoundedBox},
    {"circle", Sprite::Shape::Circle},   {"ring", Sprite::Shape::Ring},
    {"heart", Sprite::Shape::Heart},     {"softCircle", Sprite::Shape::SoftCircle},
    {"warning", Sprite::Shape::Warning},
};

bool EndsWithPng(const std::string& s) {
    if (s.size() < 4) return false;
    std::string tail = s.substr(s.size() - 4);
    // The cast matters for UTF-8 names: tolower is undefined for negative chars. "A.PNG" passes.
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

}  // namespace

float Sprite::aspect() const {
    // A 128x64 picture gives 2; 0 makes the renderer's Fitted keep the whole rect.
    if (shape == Shape::Picture) return height > 0 ? float(width) / float(height) : 0.f;
    return textured() ? 1.f : 0.f;
}

Asset<Sprite> Sprite::Get(const std::string& nameOrPath) {
    return Asset<Sprite>(AssetDatabase::LoadOrThrow<Sprite>(nameOrPath), nameOrPath);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& nameOrPath, std::string& error) {
    for (auto& [name, shape] : kShapes)
        if (nameOrPath == name) {
            auto s = std::make_shared<Sprite>();
            s->shape = shape;
            // The renderer caches textures by this path, so shapes need it too, or they would
            // share one entry.
            s->path = nameOrPath;
            return s;
        }
    if (!EndsWithPng(nameOrPath)) {
        error = "not a shape (box, roundedBox, circle, ring, heart, softCircle) nor a .png picture";
        return nullptr;
    }
    std::string file = AssetDatabase::FullPath(nameOrPath);
    if (!std::filesystem::is_regular_file(file)) {
        error = "no such file " + AssetDatabase::DisplayPath(nameOrPath);
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    int channels = 0;
    if (!stbi_info(file.c_str(), &s->width, &s->height, &channels)) {
        const char* reason = stbi_failure_reason();
        error = AssetDatabase::DisplayPath(nameOrPath) + " is not a readable picture (" +
                (reason ? reason : "unknown format") + ")";
        return nullptr;
    }
    s->shape = Shape::Picture;
    s->path = nameOrPath;
    return s;
}

}  // namespace sf::ui

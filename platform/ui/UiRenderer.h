#pragma once
// Draws the interface over the 3D frame with Dear ImGui's draw lists and its OpenGL 3
// backend: boxes and rounded boxes as paths, the other sprites as textures, fills as
// clipped polygons, texts in DejaVu Sans from ImGui's font atlas. It only reads the
// UiSystem's draw list, so layout and hit tests never depend on it; headless runs
// simply never make one.
//
// It keeps its own ImGui context, so a debug overlay with another context is not
// disturbed. The app calls Render() after drawing the 3D scene, before presenting.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/FillGeometry.h"

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace sf::ui {

class UiSystem;
struct UiElement;
class Image;
class Text;
class Sprite;

class UiRenderer {
public:
    // Needs a current GL context; `es` picks the shader dialect (GraphicsContext::isEs()).
    // Throws std::runtime_error naming a font file it cannot read.
    explicit UiRenderer(bool es = true);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the current engine's interface into the bound framebuffer of
    // sf::Screen() pixels.
    void Render();
    void Render(UiSystem& ui, int width, int height);

    // The font baked nearest above `pixels` (the largest when none is).
    ImFont* FontFor(bool bold, float pixels) const;
    // What a text's size is multiplied by to draw its glyphs, so the family fills the
    // share of a text's line with its capitals the screens were laid out for.
    float GlyphScale(bool bold) const { return bold ? boldScale_ : regularScale_; }

    // What the last Render drew (for frame statistics).
    int drawCalls() const { return drawCalls_; }
    long triangles() const { return triangles_; }

private:
    struct Face {
        float size;
        ImFont* regular;
        ImFont* bold;
    };
    void LoadFonts();
    ImDrawList* BeginPass();
    void EndPass();
    void DrawImage(ImDrawList& dl, const UiElement& e, const Image& image);
    void DrawText(ImDrawList& dl, const UiElement& e, const Text& text);
    void DrawPieces(ImDrawList& dl, const UiRect& rect, void* texture, unsigned color);
    void SplitLines(ImFont* font, float pixels, const std::string& text, float wrapWidth);
    const Texture* TextureFor(const Sprite& sprite);

    ImGuiContext* context_ = nullptr;
    std::vector<Face> faces_;
    float regularScale_ = 1, boldScale_ = 1;                    // GlyphScale of the two styles
    std::map<std::string, std::unique_ptr<Texture>> textures_;  // by sprite path; null: unreadable
    float height_ = 0;  // of the frame being drawn, to turn y upside down for ImGui
    int drawCalls_ = 0;
    long triangles_ = 0;
    bool fontMemoryReleased_ = false;
    std::vector<FillGeometry::Polygon> pieces_;
    std::vector<std::pair<const char*, const char*>> lines_;
};

}  // namespace sf::ui

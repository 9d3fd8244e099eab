#include "platform/ui/UiRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/render/ShapeTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace sf::ui {
namespace {

// The game's type (docs/ART.md): a heavy, friendly sans for everything, with DejaVu
// merged in for the symbols it lacks (stars, hearts, arrows, check marks).
constexpr const char* kRegularFont = "/usr/share/fonts/opentype/mplus/Mplus1-Bold.otf";
constexpr const char* kBoldFont = "/usr/share/fonts/opentype/mplus/Mplus1-Black.otf";
constexpr const char* kSymbolFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSymbolBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
struct FontFile {
    const char* path;
    const char* package;
};
constexpr FontFile kFontFiles[] = {{kRegularFont, "fonts-mplus"},
                                   {kBoldFont, "fonts-mplus"},
                                   {kSymbolFont, "fonts-dejavu-core"},
                                   {kSymbolBoldFont, "fonts-dejavu-core"}};
// The share of a text's size its capitals fill: DejaVu Sans' proportion, which the
// screens were laid out with. M+ keeps a taller line for its Japanese glyphs, so its
// Latin letters would come out a fifth smaller at the same size without this.
constexpr float kCapHeight = 0.626f;
// Sizes baked into the atlas; a text is drawn from the nearest larger one, scaled down.
constexpr float kFaceSizes[] = {24, 48, 96};
constexpr int kShapeTextureSize = 256;
constexpr unsigned kVerticesPerPass = 50000;

// Latin-1 and the symbols the game's texts use: dashes, quotes, bullet and ellipsis,
// the euro, arrows, multiplication and check marks, stars, hearts.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC, 0x2190,
    0x2195, 0x2605, 0x2606, 0x2660, 0x2667, 0x2713, 0x2718, 0,
};

ImU32 Packed(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

ImTextureID TextureId(const Texture& t) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id())); }

// Keeps the widget's proportions inside its rect, centred.
UiRect Fitted(const UiRect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Bytes of the UTF-8 character starting at `s`.
int Utf8Length(const char* s) {
    auto c = static_cast<unsigned char>(*s);
    return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
}

}  // namespace

UiRenderer::UiRenderer(bool es) {
    for (const FontFile& f : kFontFiles)
        if (!std::filesystem::is_regular_file(f.path))
            throw std::runtime_error(std::string("interface: font ") + f.path + " is missing (package " + f.package +
                                     "; scripts/install-deps.sh installs it)");
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    LoadFonts();
    bool ok = ImGui_ImplOpenGL3_Init(es ? "#version 300 es" : "#version 330 core");
    // Even when there was none: a context left current would be taken for the app's.
    ImGui::SetCurrentContext(previous);
    if (!ok) throw std::runtime_error("interface: ImGui's OpenGL backend did not start");
}

UiRenderer::~UiRenderer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(context_);
    ImGui::SetCurrentContext(previous != context_ ? previous : nullptr);
}

void UiRenderer::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    for (float size : kFaceSizes) {
        ImFontConfig cfg;
        // Small faces gain from sub-pixel positions; large ones are scaled down anyway.
        cfg.OversampleH = size < 32 ? 2 : 1;
        cfg.OversampleV = 1;
        ImFontConfig merge = cfg;
        merge.MergeMode = true;  // adds only the glyphs the face before it lacks
        auto load = [&](const char* file, const char* symbols) {
            ImFont* font = io.Fonts->AddFontFromFileTTF(file, size, &cfg, kGlyphRanges);
            if (!font || !io.Fonts->AddFontFromFileTTF(symbols, size, &merge, kGlyphRanges))
                throw std::runtime_error(std::string("interface: cannot load the font ") + file);
            return font;
        };
        ImFont* regular = load(kRegularFont, kSymbolFont);
        ImFont* bold = load(kBoldFont, kSymbolBoldFont);
        faces_.push_back({size, regular, bold});
    }
    io.Fonts->Build();
    auto capScale = [](const ImFont* font) {
        const ImFontGlyph* h = font->FindGlyphNoFallback('H');
        float cap = h ? (h->Y1 - h->Y0) / font->FontSize : 0.f;
        return cap > 0 ? kCapHeight / cap : 1.f;
    };
    regularScale_ = capScale(faces_.back().regular);
    boldScale_ = capScale(faces_.back().bold);
}

ImFont* UiRenderer::FontFor(bool bold, float pixels) const {
    const Face* pick = &faces_.back();
    for (const Face& f : faces_)
        if (f.size >= pixels) {
            pick = &f;
            break;
        }
    return bold ? pick->bold : pick->regular;
}

void UiRenderer::Render() { Render(GetUi(), Screen().width, Screen().height); }

void UiRenderer::Render(UiSystem& ui, int width, int height) {
    if (width <= 0 || height <= 0) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = 1.f / 60.f;
    height_ = float(height);
    drawCalls_ = 0;
    triangles_ = 0;
    ui.EnsureLayout();
    ImDrawList* dl = BeginPass();
    for (const UiElement& e : ui.elements()) {
        // The ES backend draws 16-bit indices only: a crowded screen goes in passes.
        if (dl->_VtxCurrentIdx > kVerticesPerPass) {
            EndPass();
            dl = BeginPass();
        }
        if (auto* image = dynamic_cast<const Image*>(e.graphic))
            DrawImage(*dl, e, *image);
        else if (auto* text = dynamic_cast<const Text*>(e.graphic))
            DrawText(*dl, e, *text);
    }
    EndPass();
    ImGui::SetCurrentContext(previous);
}

ImDrawList* UiRenderer::BeginPass() {
    ImGui_ImplOpenGL3_NewFrame();
    // The first frame has put the glyphs into a GL texture: the atlas's own copy of the
    // pixels and the font files read for it (some 13 MB) are not needed any more.
    if (!fontMemoryReleased_) {
        ImGui::GetIO().Fonts->ClearTexData();
        ImGui::GetIO().Fonts->ClearInputData();
        fontMemoryReleased_ = true;
    }
    ImGui::NewFrame();
    return ImGui::GetBackgroundDrawList();
}

void UiRenderer::EndPass() {
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
    triangles_ += data->TotalIdxCount / 3;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

// --- Images.

void UiRenderer::DrawImage(ImDrawList& dl, const UiElement& e, const Image& image) {
    Color c = image.DrawColor(e.alpha);
    const Sprite* sprite = image.sprite.get();
    UiRect r = image.preserveAspect && sprite ? Fitted(e.rect, sprite->aspect()) : e.rect;
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    ImVec2 topLeft(r.x, height_ - r.y - r.height), bottomRight(r.x + r.width, height_ - r.y);
    bool whole = image.fillMethod == FillMethod::None || image.fillAmount() >= 1;
    const Texture* texture = sprite && sprite->textured() ? TextureFor(*sprite) : nullptr;
    if (texture) {
        if (whole)
            dl.AddImage(TextureId(*texture), topLeft, bottomRight, ImVec2(0, 0), ImVec2(1, 1), Packed(c));
        else {
            FillGeometry::Pieces(FillGeometry::RectPolygon(r), r, image.fillMethod, image.fillOrigin,
                                 image.fillClockwise, image.fillAmount(), pieces_);
            DrawPieces(dl, r, TextureId(*texture), Packed(c));
        }
        return;
    }
    float radius = sprite && sprite->shape == Sprite::Shape::RoundedBox
                       ? std::min(image.cornerRadius * e.units.y, std::min(r.width, r.height) * 0.5f)
                       : 0.f;
    if (whole) {
        dl.AddRectFilled(topLeft, bottomRight, Packed(c), radius);
        return;
    }
    FillGeometry::Pieces(FillGeometry::RoundedRectPolygon(r, radius, 8), r, image.fillMethod, image.fillOrigin,
                         image.fillClockwise, image.fillAmount(), pieces_);
    DrawPieces(dl, r, nullptr, Packed(c));
}

// Untextured pieces are filled as anti-aliased paths; textured ones as fans whose
// texture coordinates follow the rect, so a cut picture is not squeezed.
void UiRenderer::DrawPieces(ImDrawList& dl, const UiRect& r, void* texture, unsigned color) {
    thread_local std::vector<ImVec2> points;
    for (const auto& piece : pieces_) {
        points.clear();
        // ImGui's y runs down, which makes counter-clockwise pieces clockwise, as its
        // anti-aliasing wants.
        bool ccw = FillGeometry::SignedArea(piece) > 0;
        for (size_t i = 0; i < piece.size(); ++i) {
            Vec2 p = piece[ccw ? i : piece.size() - 1 - i];
            points.emplace_back(p.x, height_ - p.y);
        }
        if (!texture) {
            dl.AddConvexPolyFilled(points.data(), int(points.size()), color);
            continue;
        }
        dl.PushTextureID(texture);
        int n = int(points.size());
        dl.PrimReserve((n - 2) * 3, n);
        auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        for (const ImVec2& p : points) {
            ImVec2 uv((p.x - r.x) / r.width, (p.y - (height_ - r.y - r.height)) / r.height);
            dl.PrimWriteVtx(p, uv, color);
        }
        for (int i = 1; i + 1 < n; ++i) {
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        }
        dl.PopTextureID();
    }
}

const Texture* UiRenderer::TextureFor(const Sprite& sprite) {
    auto it = textures_.find(sprite.path);
    if (it != textures_.end()) return it->second.get();
    std::unique_ptr<Texture> made;
    constexpr int n = kShapeTextureSize;
    switch (sprite.shape) {
        case Sprite::Shape::Circle: made = std::make_unique<Texture>(ShapeTexture::Circle(n)); break;
        case Sprite::Shape::Ring: made = std::make_unique<Texture>(ShapeTexture::Ring(n, n / 10.f)); break;
        case Sprite::Shape::Heart: made = std::make_unique<Texture>(ShapeTexture::Heart(n)); break;
        case Sprite::Shape::SoftCircle: made = std::make_unique<Texture>(ShapeTexture::SoftCircle(n)); break;
        case Sprite::Shape::Warning: made = std::make_unique<Texture>(ShapeTexture::Warning(n)); break;
        case Sprite::Shape::Picture:
            try {
                made = std::make_unique<Texture>(sf::Image::LoadPng(AssetDatabase::FullPath(sprite.path)));
            } catch (const std::exception& ex) {
                Log::Write("interface: sprite " + AssetDatabase::DisplayPath(sprite.path) + ": " + ex.what() +
                           "; drawn as a box");
            }
            break;
        default: break;
    }
    return (textures_[sprite.path] = std::move(made)).get();
}

// --- Texts.

void UiRenderer::SplitLines(ImFont* font, float pixels, const std::string& text, float wrapWidth) {
    lines_.clear();
    const char* s = text.data();
    const char* end = s + text.size();
    while (true) {
        const char* paragraphEnd = s;
        while (paragraphEnd < end && *paragraphEnd != '\n') ++paragraphEnd;
        const char* p = s;
        do {
            const char* lineEnd = paragraphEnd;
            if (wrapWidth > 0) {
                lineEnd = font->CalcWordWrapPositionA(pixels / font->FontSize, p, paragraphEnd, wrapWidth);
                if (lineEnd <= p) lineEnd = std::min(p + Utf8Length(p), paragraphEnd);  // one wide glyph
            }
            const char* shown = lineEnd;
            while (shown > p && shown[-1] == ' ') --shown;
            lines_.emplace_back(p, shown);
            p = lineEnd;
            while (p < paragraphEnd && *p == ' ') ++p;
        } while (p < paragraphEnd);
        if (paragraphEnd >= end) break;
        s = paragraphEnd + 1;
    }
}

void UiRenderer::DrawText(ImDrawList& dl, const UiElement& e, const Text& text) {
    Color c = text.DrawColor(e.alpha);
    float pixels = float(text.fontSize) * e.units.y;
    if (text.text.empty() || c.a <= 0 || pixels < 1) return;
    const bool bold = text.fontStyle == FontStyle::Bold;
    // Lines are laid out at the text's size; the glyphs are drawn at their family's
    // scale, their taller line centred on the laid-out one.
    const float glyphs = pixels * GlyphScale(bold);
    ImFont* font = FontFor(bold, glyphs);
    SplitLines(font, glyphs, text.text, text.wrap ? e.rect.width : 0.f);
    float lineHeight = pixels * text.lineSpacing;
    float blockHeight = lineHeight * float(lines_.size() - 1) + pixels;
    float top = height_ - e.rect.y - e.rect.height + (e.rect.height - blockHeight) * FractionFromTop(text.alignment) -
                (glyphs - pixels) * 0.5f;
    float outline = text.outlineWidth * e.units.y;
    Color oc = text.outlineColor;
    ImU32 outlineColor = Packed({oc.r, oc.g, oc.b, oc.a * e.alpha * text.tint().a});
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto [begin, finish] = lines_[i];
        float width = font->CalcTextSizeA(glyphs, FLT_MAX, 0, begin, finish).x;
        ImVec2 at(e.rect.x + (e.rect.width - width) * HorizontalFraction(text.alignment), top + lineHeight * float(i));
        if (outline > 0 && oc.a > 0)
            for (int k = 0; k < 8; ++k) {
                float a = 3.14159265f * 0.25f * float(k);
                ImVec2 shifted(at.x + outline * std::cos(a), at.y + outline * std::sin(a));
                dl.AddText(font, glyphs, shifted, outlineColor, begin, finish);
            }
        dl.AddText(font, glyphs, at, Packed(c), begin, finish);
    }
}

}  // namespace sf::ui

#pragma once
// A text widget: UTF-8 text in DejaVu Sans (regular or bold) at a size in canvas
// units, placed in its rect by its alignment, broken into lines at spaces to fit the
// rect's width unless wrap is off, with an optional outline. Text that does not fit
// overflows the rect rather than being cut.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace sf::ui {

enum class FontStyle { Normal, Bold };
SF_ENUM_NAMES(FontStyle, {0, "Normal"}, {1, "Bold"})

class Text : public Graphic {
    SF_COMPONENT(Text)
public:
    Text() { color = {0.196f, 0.196f, 0.196f, 1.f}; }

    std::string text;
    int fontSize = 40;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    Color outlineColor{0, 0, 0, 0.5f};
    float outlineWidth = 0;  // canvas units; 0 draws none

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("text", text);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("wrap", wrap);
        v("lineSpacing", lineSpacing);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth);
    }
};

}  // namespace sf::ui

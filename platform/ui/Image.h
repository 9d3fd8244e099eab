#pragma once
// A picture widget: a sprite (a vector shape or a PNG, see Sprite) tinted by its
// colour and stretched over its rect, or drawn only in part for bars and timers.
// No sprite draws a plain box.
//
// Fill: Horizontal keeps the part from the left (origin 0) or right (1) edge;
// Vertical from the bottom (0) or top (1); Radial360 sweeps around the centre from
// the bottom (origin 0), right (1), top (2) or left (3), clockwise unless told
// otherwise. fillAmount is clamped to [0, 1] wherever it is read.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace sf::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
SF_ENUM_NAMES(FillMethod, {0, "None"}, {1, "Horizontal"}, {2, "Vertical"}, {3, "Radial360"})

class Image : public Graphic {
    SF_COMPONENT(Image)
public:
    Asset<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keeps the picture's proportions, centred in the rect.
    bool preserveAspect = false;
    float cornerRadius = 24;  // canvas units, for the "roundedBox" shape

    template <class V>
    void Visit(V& v) {
        Graphic::Visit(v);
        v("sprite", sprite);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount_);
        v("fillOrigin", fillOrigin);
        v("fillClockwise", fillClockwise);
        v("preserveAspect", preserveAspect);
        v("cornerRadius", cornerRadius);
    }

    float fillAmount() const;
    void SetFillAmount(float amount) { fillAmount_ = amount; }

private:
    float fillAmount_ = 1;
};

}  // namespace sf::ui

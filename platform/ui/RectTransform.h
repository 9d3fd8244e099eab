#pragma once
// Where a widget sits inside its parent widget. The anchors pick a region of the
// parent's rect (fractions of its size: equal anchors mean a point, apart they
// stretch); sizeDelta is how much larger than that region the widget is, and
// anchoredPosition moves its pivot from the pivot's place in the region. Offsets and
// sizes are canvas units (pixels of the canvas's reference resolution); the canvas
// scale turns them into screen pixels.
//
// The object's localScale (x, y) scales the widget and everything under it about its
// pivot, as an animation pulsing a button does; rotation is not applied to widgets.
#include "platform/Component.h"
#include "platform/ui/UiRect.h"

namespace sf::ui {

class RectTransform : public Component {
    SF_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    template <class V>
    void Visit(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    // Lays this widget out inside `parent` (screen pixels), whose content has
    // `parentUnits` screen pixels per canvas unit.
    void Place(const UiRect& parent, Vec2 parentUnits);
    // For a canvas: the rect and scale are given, not derived.
    void SetPlaced(const UiRect& rect, Vec2 units);

    // Where the widget was last laid out (screen pixels, origin bottom left). The
    // interface lays out every frame after the late steps; ForceRebuild on a layout
    // group or UiSystem::Layout() do it at once.
    const UiRect& screenRect() const { return rect_; }
    // The widget's size in canvas units, scale not included.
    Vec2 rectSize() const { return size_; }
    // Screen pixels per canvas unit for what is inside this widget.
    Vec2 unitScale() const { return units_; }

private:
    UiRect rect_;
    Vec2 size_{0, 0};
    Vec2 units_{1, 1};
};

}  // namespace sf::ui

/*
 * Turns anchors, offsets and sizes into a screen rect, and keeps the pixels per canvas unit that
 * apply inside the widget.
 */
#include "platform/ui/RectTransform.h"

namespace sf::ui {

void RectTransform::Place(const UiRect& parent, Vec2 parentUnits) {
    Vec2 regionMin = parent.min() + anchorMin * parent.size();
    Vec2 regionMax = parent.min() + anchorMax * parent.size();
    Vec2 region = regionMax - regionMin;
    Vec2 sizePx = region + sizeDelta * parentUnits;
    Vec2 pivotPoint = regionMin + region * pivot + anchoredPosition * parentUnits;
    Vec2 scale{transform().localScale().x, transform().localScale().y};
    Vec2 scaled = sizePx * scale;
    // Scaling leaves the pivot point where it is: with pivot 0.5 at x 100, a 200 pixel width at
    // scale 0.5 spans 50 to 150.
    Vec2 min = pivotPoint - pivot * scaled;
    rect_ = {min.x, min.y, scaled.x, scaled.y};
    // Uses the size before localScale; zero parentUnits give 0 rather than a division by zero.
    size_ = {parentUnits.x > 0 ? sizePx.x / parentUnits.x : 0.f, parentUnits.y > 0 ? sizePx.y / parentUnits.y : 0.f};
    units_ = parentUnits * scale;
}

void RectTransform::SetPlaced(const UiRect& rect, Vec2 units) {
    rect_ = rect;
    units_ = units;
    size_ = {units.x > 0 ? rect.width / units.x : 0.f, units.y > 0 ? rect.height / units.y : 0.f};
}

SF_REGISTER_COMPONENT(RectTransform)

}  // namespace sf::ui

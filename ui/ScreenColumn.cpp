#include "ui/ScreenColumn.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace sf {

SF_REGISTER_COMPONENT(ScreenColumn)

ScreenColumn::Fit ScreenColumn::FitFor(float parentHeight, float height, float topReserve, float bottomMargin) {
    const float room = std::max(parentHeight - topReserve - bottomMargin, 0.f);
    if (height <= 0) return {1, topReserve};
    const float scale = std::min(1.f, room / height);
    return {scale, topReserve + (room - height * scale) * 0.5f};
}

// Laid out from the last layout of the nearest enclosing widget that has one: a
// screen that was hidden until now (the pause screen as it opens) has not been laid
// out yet, but it fills its canvas, which has. Fitting as the screen opens, before the
// frame's layout, means the first tap on it already meets its widgets where they show.
void ScreenColumn::OnEnable() { FitNow(); }

void ScreenColumn::LateUpdate() { FitNow(); }

void ScreenColumn::FitNow() {
    auto* rect = GetComponent<ui::RectTransform>();
    if (!rect) return;
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        auto* around = t->gameObject().GetComponent<ui::RectTransform>();
        if (!around || around->unitScale().y <= 0 || around->screenRect().height <= 0) continue;
        const float height = around->screenRect().height / around->unitScale().y;
        const Fit fit = FitFor(height, rect->sizeDelta.y, topReserve, bottomMargin);
        transform().SetLocalScale({fit.scale, fit.scale, 1});
        rect->anchoredPosition.y = -fit.top;
        return;
    }
}

}  // namespace sf

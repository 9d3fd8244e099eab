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

// Laid out from the parent's last layout: the parent fills the safe area, so its
// height only changes with the window.
void ScreenColumn::LateUpdate() {
    auto* rect = GetComponent<ui::RectTransform>();
    Transform* parent = transform().parent();
    auto* parentRect = parent ? parent->gameObject().GetComponent<ui::RectTransform>() : nullptr;
    if (!rect || !parentRect || parentRect->unitScale().y <= 0) return;
    const float parentHeight = parentRect->screenRect().height / parentRect->unitScale().y;
    const Fit fit = FitFor(parentHeight, rect->sizeDelta.y, topReserve, bottomMargin);
    transform().SetLocalScale({fit.scale, fit.scale, 1});
    rect->anchoredPosition.y = -fit.top;
}

}  // namespace sf

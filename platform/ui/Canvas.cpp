/*
 * Keeps a canvas registered with the interface while it is enabled, and turns the safe area into a
 * pixel scale.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace sf::ui {

void Canvas::OnEnable() { GetUi().Register(this); }

void Canvas::OnDisable() {
    // Disabling may happen during shutdown, when the engine or its UiSystem is no longer there to
    // unregister from.
    if (!Engine::Exists()) return;
    if (auto* ui = Engine::Get().FindSystem<UiSystem>()) ui->Unregister(this);
}

float Canvas::ScaleFor(Vec2 reference, float match, Vec2 area) {
    if (reference.x <= 0 || reference.y <= 0 || area.x <= 0 || area.y <= 0) return 1.f;
    // For a 1080x1920 reference and a 1080x3840 area the logarithms are 0 and 1; a match of 0.5
    // gives 2^0.5, about 1.41.
    float byWidth = std::log2(area.x / reference.x);
    float byHeight = std::log2(area.y / reference.y);
    return std::exp2(math::Lerp(byWidth, byHeight, match));
}

void Canvas::Place(const UiRect& safeArea) {
    rect_ = safeArea;
    scale_ = ScaleFor(referenceResolution, matchWidthOrHeight, safeArea.size());
    if (auto* rt = GetComponent<RectTransform>()) rt->SetPlaced(rect_, {scale_, scale_});
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

SF_REGISTER_COMPONENT(Canvas)

}  // namespace sf::ui

/*
 * Turns a widget's size and its children's sizeDelta into anchors and positions along a row.
 * Arrange gathers the children, measures the spare width, then places them in one pass.
 * ForceRebuild enters through the interface's branch layout instead.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace sf::ui {

void HorizontalLayoutGroup::ForceRebuild() {
    if (auto* self = GetComponent<RectTransform>()) GetUi().LayoutBranch(*self);
}

void HorizontalLayoutGroup::CollectChildren(std::vector<RectTransform*>& out) const {
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
    }
}

void HorizontalLayoutGroup::Arrange(const RectTransform& self) const {
    thread_local std::vector<RectTransform*> children;
    children.clear();
    CollectChildren(children);
    // Also keeps the unsigned size() - 1 below from wrapping.
    if (children.empty()) return;
    Vec2 size = self.rectSize();
    float alignX = HorizontalFraction(childAlignment);
    float alignDown = FractionFromTop(childAlignment);

    float used = float(padding.left + padding.right) + spacing * float(children.size() - 1);
    for (auto* c : children) used += c->sizeDelta.x;
    float spare = size.x - used;
    float x = float(padding.left);
    float share = 0;
    // An overfull row starts at the left padding and overruns on the right, whatever the
    // alignment.
    if (spare > 0) {
        if (childForceExpandWidth)
            share = spare / float(children.size());
        else
            x += spare * alignX;
    }
    float innerHeight = size.y - float(padding.top + padding.bottom);
    for (auto* c : children) {
        Vec2 childSize = c->sizeDelta;
        // With 170 spare over two 50-wide children, each cell is 135; alignX 0.5 insets the child
        // by 42.5.
        float cell = childSize.x + share;
        float left = x + (cell - childSize.x) * alignX;
        float top = float(padding.top) + (innerHeight - childSize.y) * alignDown;
        c->anchorMin = c->anchorMax = {0.f, 1.f};
        // Offset of the pivot, y up: top 10, height 40, pivot.y 0.5 give -30.
        c->anchoredPosition = {left + childSize.x * c->pivot.x, -(top + childSize.y * (1.f - c->pivot.y))};
        x += cell + spacing;
    }
}

SF_REGISTER_COMPONENT(HorizontalLayoutGroup)

}  // namespace sf::ui

#pragma once
// Lines up the active children of its widget in a row, left to right in hierarchy
// order, inside the padding. Children keep their own sizes (sizeDelta); the group
// sets their anchors to the top left and their anchoredPosition.
//
// With childForceExpandWidth each child gets an equal share of the row's spare width
// and sits in its share by childAlignment; without it the children are packed with
// `spacing` between them and the whole row is aligned. Vertically each child is
// aligned inside the padded height. The interface arranges every frame before laying
// out the children; ForceRebuild does it at once.
#include <vector>

#include "platform/Component.h"
#include "platform/ui/TextAnchor.h"

namespace sf::ui {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;

    template <class V>
    void Visit(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class HorizontalLayoutGroup : public Component {
    SF_COMPONENT(HorizontalLayoutGroup)
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childForceExpandWidth = true;

    template <class V>
    void Visit(V& v) {
        v("padding", padding);
        v("spacing", spacing);
        v("childAlignment", childAlignment);
        v("childForceExpandWidth", childForceExpandWidth);
    }

    // Lays out this widget and its children now (their screen rects included), for
    // code that reads positions right after adding or removing children.
    void ForceRebuild();
    // Sets the children's anchors and positions from `self`, this object's widget,
    // already laid out.
    void Arrange(const RectTransform& self) const;

private:
    void CollectChildren(std::vector<RectTransform*>& out) const;
};

}  // namespace sf::ui

#pragma once
// The root of a screen of widgets, drawn over the 3D scene. Its children are laid out
// inside the screen's safe area and drawn in hierarchy order (later on top); canvases
// among themselves by sortingOrder, then in the order they were enabled.
//
// Widgets are authored for the reference resolution (a 1080x1920 portrait phone).
// The scale from canvas units to pixels blends matching the width and matching the
// height on a logarithmic scale, by matchWidthOrHeight (0 width, 1 height): at
// 540x960 both give 0.5; a wider screen at 0.5 grows less than its height alone would
// make it. A canvas nested under another is laid out as a plain widget of its parent
// and only its enabled switch counts.
#include "platform/Component.h"
#include "platform/ui/UiRect.h"

namespace sf::ui {

class Canvas : public Component {
    SF_COMPONENT(Canvas)
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    template <class V>
    void Visit(V& v) {
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
        v("sortingOrder", sortingOrder);
    }

    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit for a safe area of `area` pixels.
    static float ScaleFor(Vec2 reference, float match, Vec2 area);
    // Lays the canvas over `safeArea` (pixels); its RectTransform, if any, follows.
    void Place(const UiRect& safeArea);
    const UiRect& screenRect() const { return rect_; }
    float scaleFactor() const { return scale_; }
    // False for a canvas under another canvas.
    bool isRootCanvas() const;

private:
    UiRect rect_;
    float scale_ = 1;
};

}  // namespace sf::ui

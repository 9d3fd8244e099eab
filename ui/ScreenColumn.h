#pragma once
// Keeps a screen's content clear of the hub's top band at every screen size: the
// widget (anchored at the top middle of a full-screen parent, pivot at its top) stands
// `topReserve` canvas units under the top of the safe area, in the middle of the room
// left down to `bottomMargin` above the bottom, and shrinks evenly (never grows) when
// its own height would not fit there. A short, wide phone or a tablet then gets a
// smaller "Paused" column instead of a title drawn over the level's label. The
// enclosing widgets must fill the screen from the top of the safe area down.
#include "platform/Component.h"

namespace sf {

class ScreenColumn : public Component {
    SF_COMPONENT(ScreenColumn)
public:
    float topReserve =
        460;  // canvas units: the hub's band (hearts, money, boss bar, level bar) and a boss's health bar under it
    float bottomMargin = 40;  // canvas units

    template <class V>
    void Visit(V& v) {
        v("topReserve", topReserve);
        v("bottomMargin", bottomMargin);
    }

    // The scale and the distance of the column's top under the parent's top (both in
    // canvas units) for a parent `parentHeight` high and a column `height` high.
    struct Fit {
        float scale;
        float top;
    };
    static Fit FitFor(float parentHeight, float height, float topReserve, float bottomMargin);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void FitNow();
};

}  // namespace sf

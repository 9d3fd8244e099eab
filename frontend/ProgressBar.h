#pragma once
// The loading bar of the start screen: a filled image whose fill amount (0 to 1) is
// the bar's length. It starts empty.
#include "platform/Component.h"
#include "platform/ui/Image.h"

namespace sf {

class ProgressBar : public Component {
    SF_COMPONENT(ProgressBar)
public:
    Ref<ui::Image> _filler;  // the filled part

    template <class V>
    void Visit(V& v) {
        v("_filler", _filler);
    }

    // The bar's length, `percent` clamped to 0..1.
    void SetPercent(float percent);
    float Percent() const;
    void SetActive(bool value);

    void Start() override;
};

}  // namespace sf

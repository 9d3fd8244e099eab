#pragma once
// One row of the level-complete screen: how many, the money per unit, the money
// earned. The money text sits in an automatic layout with its decoration, which is
// rebuilt as soon as the text changes so the row takes the new width in that frame.
#include <string>

#include "platform/Component.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"

namespace sf {

class StatCell : public Component {
    SF_COMPONENT(StatCell)
public:
    Ref<ui::Text> _countText;
    Ref<ui::Text> _coefficientText;
    Ref<ui::Text> _resultText;
    Ref<ui::HorizontalLayoutGroup> _moneyLayoutGroup;

    template <class V>
    void Visit(V& v) {
        v("_countText", _countText);
        v("_coefficientText", _coefficientText);
        v("_resultText", _resultText);
        v("_moneyLayoutGroup", _moneyLayoutGroup);
    }

    void SetCountText(const std::string& text);
    void SetCoefficientText(const std::string& text);
    void SetResultText(const std::string& text);
};

}  // namespace sf

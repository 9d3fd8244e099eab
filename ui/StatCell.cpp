/*
 * Passes ready-made strings to the row's texts; only the result text has a layout to rebuild
 * afterwards.
 */
#include "ui/StatCell.h"

namespace sf {

SF_REGISTER_COMPONENT(StatCell)

void StatCell::SetCountText(const std::string& text) { _countText->text = text; }

void StatCell::SetCoefficientText(const std::string& text) { _coefficientText->text = text; }

void StatCell::SetResultText(const std::string& text) {
    _resultText->text = text;
    _moneyLayoutGroup->ForceRebuild();
}

}  // namespace sf

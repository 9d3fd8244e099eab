#pragma once
// The level-complete screen: for kills, head shots, destroyed props and saved hostages
// one row each with the count, the money per unit and the money earned, then the
// level's total and the purse. It computes nothing: the statistic's money is worked
// out, and the purse already holds it, before the screen opens.
#include "core/LevelResults.h"
#include "core/WinCoefficients.h"
#include "ui/StatCell.h"

namespace sf {

class WinScreen : public Component {
    SF_COMPONENT(WinScreen)
public:
    Ref<StatCell> _kills;
    Ref<StatCell> _headShots;
    Ref<StatCell> _objectsDestroyed;
    Ref<StatCell> _hostageSaved;
    Ref<ui::Text> _totalLevelMoneyText;
    Ref<ui::Text> _totalGameMoneyText;

    template <class V>
    void Visit(V& v) {
        v("_kills", _kills);
        v("_headShots", _headShots);
        v("_objectsDestroyed", _objectsDestroyed);
        v("_hostageSaved", _hostageSaved);
        v("_totalLevelMoneyText", _totalLevelMoneyText);
        v("_totalGameMoneyText", _totalGameMoneyText);
    }

    // Keeps the configuration's coefficients, which must outlive the screen, and shows
    // them ("x10").
    void Init(const WinCoefficients& winCoefficients);
    void SetWinCoefficient();
    // Writes every number, then shows the screen (a ResultsCountUp beside it counts up
    // to those numbers).
    void Open(const LevelResults& levelStatistic, int totalGameMoney);
    // Hides the screen at once, with no closing animation.
    void Close();
    void SetUiNumbers(const LevelResults& levelStc, int totalGameMoney);

    const WinCoefficients* Coefficients() const { return _winCoefficients; }

private:
    const WinCoefficients* _winCoefficients = nullptr;  // the configuration's record
};

}  // namespace sf

#pragma once
// The hub's coin and number: the money the level has earned so far, by the rule the
// win pays with (LevelResults::EarnedMoney). Each kill, head shot and broken prop
// sends a coin from the middle of the screen to the counter and the number counts up
// to the new figure; the win adds the saved hostages, so the figure a level ends on
// is the money it pays. It only shows: the purse itself changes on a win alone.
#include "platform/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sf {

class GameController;
class LevelResults;
class Transform;

class MoneyCounter : public Component {
    SF_COMPONENT(MoneyCounter)
public:
    Ref<ui::Image> _coin;        // where the flying coins land
    Ref<ui::Text> _moneyText;    // the number
    Ref<GameObject> _flyPanel;   // the panel the coins fly over (the game panel)
    float countSeconds = 0.35f;  // real seconds from one figure to the next

    template <class V>
    void Visit(V& v) {
        v("_coin", _coin);
        v("_moneyText", _moneyText);
        v("_flyPanel", _flyPanel);
        v("countSeconds", countSeconds);
    }

    // Takes the statistic's figure at once, with no coin: the win calls it before the
    // game panel hides, so the hub ends the level on exactly what the level pays.
    void Settle(const LevelResults& statistic);
    // The controller whose level it counts; the UiManager gives it in its Init.
    void Init(GameController& controller) { controller_ = &controller; }
    // The figure counted to, and the one on screen now.
    int Figure() const { return target_; }
    int Shown() const { return shown_; }

    void Update() override;

private:
    void Follow(const LevelResults& statistic);
    void LaunchCoin();
    void Write();

    GameController* controller_ = nullptr;
    Ref<Transform> level_;  // the root of the level counted: a new one starts again from 0
    int from_ = 0;
    int target_ = 0;
    int shown_ = 0;
    float age_ = 0;  // since the last rise
};

}  // namespace sf

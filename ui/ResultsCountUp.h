#pragma once
// Makes the level-complete screen a reward moment: the money of each row rises from 0
// and the level's total from the figure the hub's money counter showed while the level
// ran (the win adds the hostages), over about a second; then coins fly from the total
// to the purse while the purse rises from what it held to what it holds now; confetti bursts
// over the screen as it opens. The screen writes its final texts first; this only
// animates towards them and always ends on exactly those texts. It runs in real
// time, so slow motion or a pause under the screen does not hold it.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ui/Text.h"

namespace sf {

class WinScreen;
class LevelResults;

class ResultsCountUp : public Component {
    SF_COMPONENT(ResultsCountUp)
public:
    float rowsSeconds = 0.8f;   // the rows and the level's total
    float purseSeconds = 0.5f;  // the purse, after the rows
    int coins = 8;
    int confetti = 60;

    template <class V>
    void Visit(V& v) {
        v("rowsSeconds", rowsSeconds);
        v("purseSeconds", purseSeconds);
        v("coins", coins);
        v("confetti", confetti);
    }

    // Starts from the texts `screen` has just written for these numbers.
    void Play(WinScreen& screen, const LevelResults& levelStc, int totalGameMoney);
    // Writes the final texts at once and removes what still flies.
    void Finish();
    bool Running() const { return running_; }

    void Update() override;

private:
    struct Counter {
        ui::Text* text;
        long long from;
        long long to;
        std::string final;  // what the screen wrote: the count ends on it exactly
    };
    void Show(Counter& counter, float u);
    void LaunchCoins();

    std::vector<Counter> rows_;
    std::vector<Counter> purse_;  // zero or one
    Ref<ui::Text> from_;          // where the coins leave: the level's total
    bool running_ = false;
    bool coinsLaunched_ = false;
    float age_ = 0;
    unsigned bursts_ = 0;
};

}  // namespace sf

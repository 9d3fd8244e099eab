#include "ui/ResultsCountUp.h"

#include <algorithm>

#include "core/LevelResults.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/FlyingPiece.h"
#include "ui/WinScreen.h"

namespace sf {

SF_REGISTER_COMPONENT(ResultsCountUp)

namespace {
float EaseOut(float u) { return 1.f - (1.f - u) * (1.f - u); }
}  // namespace

void ResultsCountUp::Play(WinScreen& screen, const LevelResults& levelStc, int totalGameMoney) {
    Finish();
    const std::pair<Ref<StatCell>*, long long> rows[] = {
        {&screen._kills, levelStc.TotalKillsMoney()},
        {&screen._headShots, levelStc.TotalHeadShotsMoney()},
        {&screen._objectsDestroyed, levelStc.TotalObjectsDestroyedMoney()},
        {&screen._hostageSaved, levelStc.TotalHostagesSavedMoney()},
    };
    for (auto [cell, money] : rows)
        if (*cell && (*cell)->_resultText)
            rows_.push_back({(*cell)->_resultText.get(), 0, money, (*cell)->_resultText->text});
    const long long levelMoney = levelStc.TotalLevelMoney();
    // The level's total goes on from the figure the hub's counter showed while the
    // level ran (everything but the hostages, who are saved by the win itself).
    const long long inPlay =
        std::clamp(levelMoney - levelStc.TotalHostagesSavedMoney(), 0LL, std::max(0LL, levelMoney));
    if (screen._totalLevelMoneyText)
        rows_.push_back({screen._totalLevelMoneyText.get(), inPlay, levelMoney, screen._totalLevelMoneyText->text});
    if (screen._totalGameMoneyText) {
        // The purse already holds the level's money: it rises from what it held before.
        const long long before = std::max(0LL, static_cast<long long>(totalGameMoney) - std::max(0LL, levelMoney));
        purse_.push_back({screen._totalGameMoneyText.get(), before, totalGameMoney, screen._totalGameMoneyText->text});
    }
    from_ = screen._totalLevelMoneyText;
    for (auto& c : rows_) Show(c, 0);
    for (auto& c : purse_) Show(c, 0);
    age_ = 0;
    coinsLaunched_ = false;
    running_ = true;
    if (confetti > 0) FlyingPiece::BurstConfetti(gameObject(), confetti, ++bursts_);
}

void ResultsCountUp::Show(Counter& counter, float u) {
    if (u >= 1.f) {
        counter.text->text = counter.final;
        return;
    }
    const double value = static_cast<double>(counter.from) +
                         static_cast<double>(counter.to - counter.from) * static_cast<double>(EaseOut(u));
    counter.text->text = std::to_string(static_cast<long long>(value));
}

void ResultsCountUp::Finish() {
    for (auto& c : rows_) Show(c, 1);
    for (auto& c : purse_) Show(c, 1);
    // Written once: the texts are the screen's again (its next opening writes them anew).
    rows_.clear();
    purse_.clear();
    running_ = false;
    for (FlyingPiece* piece : GetComponentsInChildren<FlyingPiece>(true)) Destroy(&piece->gameObject());
}

void ResultsCountUp::LaunchCoins() {
    coinsLaunched_ = true;
    if (coins <= 0 || purse_.empty() || !from_) return;
    // From the rows that earned something (the level's total when none did) to the
    // purse's number, which stands at the right of its rect.
    std::vector<Vec2> starts;
    for (const Counter& c : rows_)
        if (c.to > 0 && c.text != from_.get())
            starts.push_back(FlyingPiece::OffsetIn(*this, *c.text, c.text->alignment));
    if (starts.empty()) starts.push_back(FlyingPiece::OffsetIn(*this, *from_, from_->alignment));
    const ui::Text& purse = *purse_.front().text;
    const Vec2 to = FlyingPiece::OffsetIn(*this, purse, purse.alignment);
    const int per = std::max(1, coins / static_cast<int>(starts.size()));
    for (const Vec2& from : starts) FlyingPiece::LaunchCoins(gameObject(), from, to, per);
}

void ResultsCountUp::Update() {
    if (!running_) return;
    age_ += Time().unscaledDeltaTime;
    const float rows = std::clamp(age_ / std::max(rowsSeconds, 1e-3f), 0.f, 1.f);
    for (auto& c : rows_) Show(c, rows);
    if (age_ < rowsSeconds) return;
    if (!coinsLaunched_) LaunchCoins();
    const float purse = std::clamp((age_ - rowsSeconds) / std::max(purseSeconds, 1e-3f), 0.f, 1.f);
    for (auto& c : purse_) Show(c, purse);
    if (purse >= 1.f) {
        running_ = false;
        rows_.clear();  // ended on the screen's texts: they are its own again
        purse_.clear();
    }
}

}  // namespace sf

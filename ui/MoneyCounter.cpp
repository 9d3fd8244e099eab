/*
 * Counts a shown number towards the level's earned money in real time. Update polls the
 * controller, lets Follow move the target and restart the age, then blends from_ to target_ and
 * writes the text.
 */
#include "ui/MoneyCounter.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/LevelResults.h"
#include "platform/Engine.h"
#include "platform/ui/TextFormat.h"
#include "ui/FlyingPiece.h"

namespace sf {

SF_REGISTER_COMPONENT(MoneyCounter)

namespace {
const Vec2 kCoinStart{0, 120};  // canvas units above the middle: where the targets are
}  // namespace

void MoneyCounter::Update() {
    Transform* level = controller_ ? controller_->LevelRoot() : nullptr;
    const LevelResults* results = controller_ ? controller_->Results() : nullptr;
    if (!level || !results) return;
    // A new level root takes its figure at once, without a count or a coin.
    if (level_.get() != level) {
        level_ = Ref<Transform>(level);
        from_ = target_ = shown_ = results->EarnedMoney();
        age_ = 0;
        Write();
        return;
    }
    Follow(*results);
    age_ += Time().unscaledDeltaTime;
    const float u = std::clamp(age_ / std::max(countSeconds, 1e-3f), 0.f, 1.f);
    // From 100 to 150 at u = 0.5 this shows 125; at u = 1 it lands exactly on the target.
    shown_ = from_ + static_cast<int>(std::lround(static_cast<double>(target_ - from_) * u));
    Write();
}

// A rise starts a new count from what the number shows now, and sends a coin.
void MoneyCounter::Follow(const LevelResults& statistic) {
    const int earned = statistic.EarnedMoney();
    if (earned == target_) return;
    if (earned > target_) LaunchCoin();
    // Starting from the shown figure keeps the number from jumping when the target moves in
    // mid-count.
    from_ = shown_;
    target_ = earned;
    age_ = 0;
}

void MoneyCounter::Settle(const LevelResults& statistic) {
    // With start and target equal, later updates show the same figure whatever the age.
    from_ = target_ = shown_ = statistic.EarnedMoney();
    Write();
}

void MoneyCounter::LaunchCoin() {
    if (!_flyPanel || !_coin || !_flyPanel->activeInHierarchy()) return;
    auto* panel = _flyPanel->GetComponent<ui::RectTransform>();
    if (!panel) return;
    FlyingPiece::LaunchCoins(*_flyPanel, kCoinStart, FlyingPiece::OffsetIn(*panel, *_coin), 1);
}

void MoneyCounter::Write() {
    if (_moneyText) _moneyText->text = Format("{0}", shown_);
}

}  // namespace sf

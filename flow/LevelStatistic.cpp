/*
 * Turns the level's counters into money, each count times its coefficient and then summed, by one
 * calculation that serves both the running amount and the payout. CalculateLevelMoney keeps the
 * parts for the screen and makes EarnedMoney include the hostages from then on.
 */
#include "flow/LevelStatistic.h"

#include "platform/Math.h"

namespace sf {

void LevelStatistic::ResetAll() {
    Kills = 0;
    HeadShots = 0;
    ObjectsDestroyed = 0;
    HostageSaved = 0;
}

// A coefficient far out of proportion stops the money at the integer's end instead of
// wrapping it round to a debt.
LevelStatistic::Money LevelStatistic::MoneyFor(int hostages) const {
    const WinCoefficients& k = *_winCoefficients;
    Money m{};
    m.kills = math::SaturatingMul(Kills, k._killsCoefficient);
    m.headShots = math::SaturatingMul(HeadShots, k._headShotCoefficient);
    m.objectsDestroyed = math::SaturatingMul(ObjectsDestroyed, k._objectDestroyedCoefficient);
    m.hostagesSaved = math::SaturatingMul(hostages, k._hostageSavedCoefficient);
    // Each addition saturates too, since products already stopped at the integer's end would
    // overflow when added.
    m.total = math::SaturatingAdd(math::SaturatingAdd(m.kills, m.headShots),
                                  math::SaturatingAdd(m.objectsDestroyed, m.hostagesSaved));
    return m;
}

int LevelStatistic::CalculateLevelMoney() {
    hostagesSaved_ = true;
    const Money m = MoneyFor(HostageSaved);
    totalKillsMoney = m.kills;
    totalHeadShotsMoney = m.headShots;
    totalObjectsDestroyedMoney = m.objectsDestroyed;
    totalHostagesSavedMoney = m.hostagesSaved;
    totalLevelMoney = m.total;
    return totalLevelMoney;
}

// Worked out afresh on each call: 2 hostages at 50 add 0 before the win and 100 after.
int LevelStatistic::EarnedMoney() const { return MoneyFor(hostagesSaved_ ? HostageSaved : 0).total; }

}  // namespace sf

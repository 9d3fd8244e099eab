#include "flow/LevelStatistic.h"

#include "platform/Math.h"

namespace sf {

void LevelStatistic::ResetAll() {
    Kills = 0;
    HeadShots = 0;
    ObjectsDestroyed = 0;
    HostageSaved = 0;
}

int LevelStatistic::CalculateLevelMoney() {
    const WinCoefficients& k = *_winCoefficients;
    // A coefficient far out of proportion stops the money at the integer's end
    // instead of wrapping it round to a debt.
    totalKillsMoney = math::SaturatingMul(Kills, k._killsCoefficient);
    totalHeadShotsMoney = math::SaturatingMul(HeadShots, k._headShotCoefficient);
    totalObjectsDestroyedMoney = math::SaturatingMul(ObjectsDestroyed, k._objectDestroyedCoefficient);
    totalHostagesSavedMoney = math::SaturatingMul(HostageSaved, k._hostageSavedCoefficient);
    totalLevelMoney = math::SaturatingAdd(math::SaturatingAdd(totalKillsMoney, totalHeadShotsMoney),
                                          math::SaturatingAdd(totalObjectsDestroyedMoney, totalHostagesSavedMoney));
    return totalLevelMoney;
}

}  // namespace sf

#include "flow/LevelStatistic.h"

namespace sf {

void LevelStatistic::ResetAll() {
    Kills = 0;
    HeadShots = 0;
    ObjectsDestroyed = 0;
    HostageSaved = 0;
}

int LevelStatistic::CalculateLevelMoney() {
    const WinCoefficients& k = *_winCoefficients;
    totalKillsMoney = Kills * k._killsCoefficient;
    totalHeadShotsMoney = HeadShots * k._headShotCoefficient;
    totalObjectsDestroyedMoney = ObjectsDestroyed * k._objectDestroyedCoefficient;
    totalHostagesSavedMoney = HostageSaved * k._hostageSavedCoefficient;
    totalLevelMoney = totalKillsMoney + totalHeadShotsMoney + totalObjectsDestroyedMoney + totalHostagesSavedMoney;
    return totalLevelMoney;
}

}  // namespace sf

#pragma once
// The game's configuration: the levels in playing order, the length of the boss cycle
// the boss bar counts, and the money coefficients. It is authored inside the
// configuration asset (ConfigsInstaller) and read-only while the game runs.
#include <vector>

#include "core/WinCoefficients.h"
#include "platform/Template.h"

namespace sf {

struct GameCfg {
    // Each template carries a LevelController on its root.
    std::vector<Asset<Template>> levelList;
    // Levels per boss cycle; must be positive, the boss bar divides by it.
    int bossLevelCount = 5;
    WinCoefficients _winCoefficients;

    template <class V>
    void Visit(V& v) {
        v("levelList", levelList);
        v("bossLevelCount", bossLevelCount);
        v("_winCoefficients", _winCoefficients);
    }
};

}  // namespace sf

#pragma once
// The money a won level pays for each counted event. One record lives in the game
// configuration; every level's statistic and the level-complete screen hold that same
// record, so a value edited in the configuration changes what is paid and what is shown
// together.

namespace sf {

struct WinCoefficients {
    int _killsCoefficient = 2;            // per enemy killed
    int _headShotCoefficient = 10;        // per head shot
    int _objectDestroyedCoefficient = 2;  // per counted prop destroyed
    int _hostageSavedCoefficient = 20;    // per hostage alive at the win

    template <class V>
    void Visit(V& v) {
        v("_killsCoefficient", _killsCoefficient);
        v("_headShotCoefficient", _headShotCoefficient);
        v("_objectDestroyedCoefficient", _objectDestroyedCoefficient);
        v("_hostageSavedCoefficient", _hostageSavedCoefficient);
    }
};

}  // namespace sf

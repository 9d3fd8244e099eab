#pragma once
// Where persons and props report what counts for the level's money: a kill, a head
// shot, a broken prop, a hostage lost. The level being played hands it out (its
// LevelStatistic); the reporters never see the statistic's money or the controller.
namespace sf {

class StatisticSink {
public:
    virtual ~StatisticSink() = default;
    virtual void CountKill() = 0;
    // A hit on a head hit box; a killing head shot counts a kill as well.
    virtual void CountHeadShot() = 0;
    // A destroyed prop that counts in statistics.
    virtual void CountObjectDestroyed() = 0;
    // A hostage killed: one hostage fewer is saved.
    virtual void CountHostageLost() = 0;
};

}  // namespace sf

#pragma once
// The counters of the level being played and the money they earn. Persons and props
// add to the counters while the level runs; when the level is won the game controller
// asks for the money, and the level-complete screen shows it by category. Each build
// of a level makes a fresh statistic, so nothing carries over between levels.
#include "core/LevelResults.h"
#include "core/StatisticSink.h"
#include "core/WinCoefficients.h"

namespace sf {

class LevelStatistic final : public StatisticSink, public LevelResults {
public:
    // Counts nothing yet; pays with `winCoefficients`, which must outlive it (the
    // configuration's record does).
    explicit LevelStatistic(const WinCoefficients& winCoefficients) : _winCoefficients(&winCoefficients) {}

    // Sets the four counters to 0; the money already worked out stays.
    void ResetAll();
    // Fills the five money fields from the counters and returns the level's total.
    // The level is won when it is asked: its hostages count as saved from then on.
    int CalculateLevelMoney();
    // The money earned so far, by the same rule the win pays with: kills, head shots
    // and props as they happen, the hostages once the level is won (a hostage is saved
    // by reaching the end alive). The hub's counter shows it while the level runs, so
    // at the end it reads exactly what the level pays.
    int EarnedMoney() const override;

    int TotalKillsMoney() const override { return totalKillsMoney; }
    int TotalHeadShotsMoney() const override { return totalHeadShotsMoney; }
    int TotalObjectsDestroyedMoney() const override { return totalObjectsDestroyedMoney; }
    int TotalHostagesSavedMoney() const override { return totalHostagesSavedMoney; }
    int TotalLevelMoney() const override { return totalLevelMoney; }
    const WinCoefficients& Coefficients() const { return *_winCoefficients; }

    // What persons and props report (StatisticSink) and the screen reads (LevelResults).
    void CountKill() override { Kills += 1; }
    void CountHeadShot() override { HeadShots += 1; }
    void CountObjectDestroyed() override { ObjectsDestroyed += 1; }
    void CountHostageLost() override { HostageSaved -= 1; }
    int KillCount() const override { return Kills; }
    int HeadShotCount() const override { return HeadShots; }
    int ObjectsDestroyedCount() const override { return ObjectsDestroyed; }
    int HostagesSavedCount() const override { return HostageSaved; }

    int Kills = 0;             // enemies killed
    int HeadShots = 0;         // hits on a head hit box; a killing head shot is also a kill
    int ObjectsDestroyed = 0;  // destroyed props that count in statistics
    int HostageSaved = 0;      // hostages found at the start, less those killed

private:
    struct Money {
        int kills, headShots, objectsDestroyed, hostagesSaved, total;
    };
    Money MoneyFor(int hostages) const;

    bool hostagesSaved_ = false;  // the level is won
    // Money, 0 until CalculateLevelMoney runs.
    int totalKillsMoney = 0;
    int totalHeadShotsMoney = 0;
    int totalObjectsDestroyedMoney = 0;
    int totalHostagesSavedMoney = 0;
    int totalLevelMoney = 0;
    const WinCoefficients* _winCoefficients;
};

}  // namespace sf

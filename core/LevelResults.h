#pragma once
// A level's numbers as the hub's money counter and the level-complete screen show them: what was counted and
// the money each count earned. The level's LevelStatistic answers; the screen only
// reads, and the money is already worked out when it asks.
namespace sf {

class LevelResults {
public:
    virtual ~LevelResults() = default;
    virtual int KillCount() const = 0;
    virtual int HeadShotCount() const = 0;
    virtual int ObjectsDestroyedCount() const = 0;
    virtual int HostagesSavedCount() const = 0;

    virtual int TotalKillsMoney() const = 0;
    virtual int TotalHeadShotsMoney() const = 0;
    virtual int TotalObjectsDestroyedMoney() const = 0;
    virtual int TotalHostagesSavedMoney() const = 0;
    virtual int TotalLevelMoney() const = 0;
    // What the level has earned so far by the rule the win pays with (the hostages
    // once it is won): the hub's money counter shows it while the level runs.
    virtual int EarnedMoney() const = 0;
};

}  // namespace sf

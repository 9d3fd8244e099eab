#pragma once
// The game controller's small public face: what the player, the persons and the
// in-game interface may ask of it. The controller itself (GameManager, in flow/) runs
// the level cycle; flow/ hands this face to the folders below it, so they never
// include the controller or reach through it to the levels.
namespace sf {

class LevelResults;
class StatisticSink;
class Transform;

class GameController {
public:
    virtual ~GameController() = default;

    // The weapon 0..3 the player carries this run.
    virtual int WeaponNum() const = 0;
    // One enemy hit on the player: true when it was the fatal one, after the died
    // flow has started.
    virtual bool HitIn() = 0;
    // The player reached the level's end.
    virtual void WinLevel() = 0;
    // A hostage was hit.
    virtual void LoseOnLevel() = 0;
    // The player entered a boss level's portal.
    virtual void GoToMenu() = 0;
    // A beaten boss unlocks the next weapon, and the player carries it from now on;
    // kept in memory until the portal stores it with the level advance (GoToMenu).
    virtual void UnlockNextWeapon() = 0;
    // The purse.
    virtual int TotalGameMoney() const = 0;

    // The root of the level being played: what is thrown or dropped lies in it and
    // goes with it. Null between levels.
    virtual Transform* LevelRoot() const = 0;
    // The numbers of the level being played, for the screens to read; null between levels.
    virtual const LevelResults* Results() const = 0;
    // The counters of the level being played; a MissingReferenceError when none is built.
    virtual StatisticSink& Statistic() const = 0;
};

}  // namespace sf

#pragma once
// Decides which level is played and builds it. The levels are the configuration's
// ordered list of templates; the index of the next one is stored as GamePrefsKeys::CurrentLevel.
// The sequence never ends: after the last level it starts again with the first. At
// most one level is built at a time, and each build destroys the previous one.
#include <vector>

#include "flow/LevelController.h"
#include "platform/Template.h"

namespace sf {

class GameManager;
struct GameCfg;

class LevelsManager {
public:
    // Takes the configuration's level list itself, not a copy.
    LevelsManager(GameManager& gameManager, GameCfg& gameCfg);

    // Destroys the level built before, builds the one at the stored index and returns
    // its controller, already initialised. A stored index outside the list (a save of
    // a release with more levels) builds level 0 instead and says so in the log.
    LevelController* BuildCurrentLevel();
    // Destroys the level built now, if any.
    void DestroyCurrentLevel();
    // The next level after a win; the first one after the last.
    void IncreaseCurrentLevelNumber();
    void ResetCurrentLevelNumber();

    // The stored zero-based index of the level to build (0 when absent, which stores it).
    int CurrentLevel() const;
    // The level built now; null before the first build.
    LevelController* BuiltLevel() const { return _builtLevel.get(); }
    // The counters of the level built now; a MissingReferenceError before the first build.
    sf::LevelStatistic* LevelStatistic() const;

private:
    void SetCurrentLevel(int value);
    int BuildableIndex();

    Ref<LevelController> _builtLevel;
    GameManager* _gameManager;
    GameCfg* _gameCfg;
    const std::vector<Asset<Template>>* _levels;
};

}  // namespace sf

#include "flow/LevelsManager.h"

#include <stdexcept>
#include <string>

#include "core/GameCfg.h"
#include "core/PlayerPrefsHelper.h"
#include "flow/LevelController.h"
#include "platform/Engine.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/Math.h"

namespace sf {

LevelsManager::LevelsManager(GameManager& gameManager, GameCfg& gameCfg)
        : _gameManager(&gameManager), _gameCfg(&gameCfg), _levels(&gameCfg.levelList) {}

LevelController* LevelsManager::BuildCurrentLevel() {
    DestroyCurrentLevel();
    const Template& level = *At(*_levels, BuildableIndex());
    GameObject* copy = Instantiate(level);
    _builtLevel = &copy->RequireComponent<LevelController>();
    _builtLevel->Init(*_gameManager, *_gameCfg);
    return _builtLevel.get();
}

void LevelsManager::DestroyCurrentLevel() {
    if (_builtLevel) Destroy(&_builtLevel->gameObject());
}

void LevelsManager::IncreaseCurrentLevelNumber() { SetCurrentLevel(math::SaturatingAdd(CurrentLevel(), 1)); }

void LevelsManager::ResetCurrentLevelNumber() { SetCurrentLevel(0); }

int LevelsManager::CurrentLevel() const { return PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::CurrentLevel, 0); }

sf::LevelStatistic* LevelsManager::LevelStatistic() const { return _builtLevel->LevelStatistic(); }

// The test is on the stored index, not on the new value: advancing from the last
// level, or from anywhere past it, lands on level 0.
void LevelsManager::SetCurrentLevel(int value) {
    const int stored = CurrentLevel();
    const int last = static_cast<int>(_levels->size()) - 1;
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::CurrentLevel, stored < last ? value : 0);
}

// A save can outlive the list it indexes; rather than leave the player without a
// level, such an index starts the sequence again from the first level.
int LevelsManager::BuildableIndex() {
    const int stored = CurrentLevel();
    const int count = static_cast<int>(_levels->size());
    if (count == 0) throw std::out_of_range("GameCfg.levelList is empty: there is no level to build");
    if (stored >= 0 && stored < count) return stored;
    Log::Write("LevelsManager: stored level index " + std::to_string(stored) + " is outside the level list (" +
               std::to_string(count) + " levels); building level 0");
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::CurrentLevel, 0);
    return 0;
}

}  // namespace sf

/*
 * Forwards the calls on the controller's public face to the attached GameManager, which they all
 * reach through Manager(). LevelRoot, Results and Statistic go on to its levels manager and look
 * up the built level anew on each call, so nothing about a level is kept here.
 */
#include "flow/GameControllerFace.h"

#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelStatistic.h"
#include "flow/LevelsManager.h"
#include "platform/Errors.h"

namespace sf {

GameManager& GameControllerFace::Manager() const {
    if (!manager) throw MissingReferenceError("the game controller's face is attached to no GameManager");
    return *manager;
}

int GameControllerFace::WeaponNum() const { return Manager().WeaponNum; }
bool GameControllerFace::HitIn() { return Manager().HitIn(); }
void GameControllerFace::WinLevel() { Manager().WinLevel(); }
void GameControllerFace::LoseOnLevel() { Manager().LoseOnLevel(); }
void GameControllerFace::GoToMenu() { Manager().GoToMenu(); }
int GameControllerFace::TotalGameMoney() const { return Manager().TotalGameMoney(); }

void GameControllerFace::UnlockNextWeapon() { Manager().UnlockNextWeapon(); }

Transform* GameControllerFace::LevelRoot() const {
    sf::LevelsManager* levels = Manager().LevelsManager();
    // A missing levels manager and a missing built level both end as null.
    LevelController* level = levels ? levels->BuiltLevel() : nullptr;
    return level ? &level->transform() : nullptr;
}

const LevelResults* GameControllerFace::Results() const {
    sf::LevelsManager* levels = Manager().LevelsManager();
    // The statistic is asked for only while a level is built.
    return levels && levels->BuiltLevel() ? levels->LevelStatistic() : nullptr;
}

StatisticSink& GameControllerFace::Statistic() const {
    sf::LevelsManager* levels = Manager().LevelsManager();
    // Throws where Results gives null, because a returned reference cannot stand for no level.
    if (!levels || !levels->BuiltLevel()) throw MissingReferenceError("no level is built: nothing counts now");
    return *levels->LevelStatistic();
}

}  // namespace sf

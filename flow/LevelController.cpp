#include "flow/LevelController.h"

#include "core/GameCfg.h"
#include "core/GameConstants.h"
#include "flow/GameControllerFace.h"
#include "flow/GameManager.h"
#include "persons/BasePerson.h"
#include "platform/Engine.h"
#include "weapons/Destructable.h"

namespace sf {

SF_REGISTER_COMPONENT(LevelController)

void LevelController::Init(GameManager& gameManager, const GameCfg& gameCfg) {
    _gameManager = &gameManager;
    levelStatistic.emplace(gameCfg._winCoefficients);
    _enemies = FindPersons(Tags::Enemy);
    _neutralPersons = FindPersons(Tags::NeutralPerson);
    levelStatistic->HostageSaved = static_cast<int>(_neutralPersons.size());
    InitDestructables();
}

sf::LevelStatistic* LevelController::LevelStatistic() {
    if (!levelStatistic) throw MissingReferenceError("level '" + gameObject().name + "' has no statistic before Init");
    return &*levelStatistic;
}

// The level built before is destroyed only at the end of this frame, so its persons
// are still in the scene now; they must not count towards this level's hostages.
std::vector<Ref<BasePerson>> LevelController::FindPersons(const char* tag) const {
    std::vector<Ref<BasePerson>> found;
    for (GameObject* object : FindGameObjectsWithTag(tag)) {
        if (object->destroyRequested()) continue;
        BasePerson& person = object->RequireComponent<BasePerson>();
        person.Init(&_gameManager->Face(), _gameManager->Player());
        found.emplace_back(&person);
    }
    return found;
}

void LevelController::InitDestructables() {
    _destructable.clear();
    for (Destructable* prop : GetComponentsInChildren<Destructable>()) {
        prop->Init(&*levelStatistic);
        _destructable.emplace_back(prop);
    }
}

}  // namespace sf

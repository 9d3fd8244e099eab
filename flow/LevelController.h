#pragma once
// The root of every level template. When the level is built it hands the game
// controller to the level's persons and props, counts the hostages and starts a fresh
// statistic; during the level the game controller and the persons reach that
// statistic through it.
#include <optional>
#include <vector>

#include "flow/GameManager.h"
#include "flow/LevelStatistic.h"
#include "persons/BasePerson.h"
#include "weapons/Destructable.h"

namespace sf {

struct GameCfg;

class LevelController : public Component {
    SF_COMPONENT(LevelController)
public:
    Ref<Transform> startPoint;  // where the player starts
    Ref<Transform> endPoint;    // what the player runs to, normally the "EndPoint" volume

    template <class V>
    void Visit(V& v) {
        v("startPoint", startPoint);
        v("endPoint", endPoint);
    }

    // Called once, right after the level's copy is made. Persons are found by tag in
    // the whole scene (a tagged person placed outside the level still belongs to it);
    // props only inside the level.
    void Init(GameManager& gameManager, const GameCfg& gameCfg);

    Transform* StartPoint() const { return &*startPoint; }
    Transform* EndPoint() const { return &*endPoint; }
    // The level's counters; a MissingReferenceError before Init.
    sf::LevelStatistic* LevelStatistic();

private:
    std::vector<Ref<BasePerson>> FindPersons(const char* tag) const;
    void InitDestructables();

    Ref<GameManager> _gameManager;
    std::vector<Ref<BasePerson>> _enemies;
    std::vector<Ref<BasePerson>> _neutralPersons;
    std::vector<Ref<Destructable>> _destructable;
    std::optional<sf::LevelStatistic> levelStatistic;  // made by Init
};

}  // namespace sf

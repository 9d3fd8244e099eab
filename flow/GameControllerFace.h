#pragma once
// The GameManager seen through its small public face (core/GameController.h): the
// game scene's installer binds it for the player and the interface, and each level
// hands it to its persons. There is one face per controller, kept for the whole run
// (it is a pointer and nothing else), so a person holding it across a level change
// never holds a destroyed face; like the controller itself, it is only used while
// the scene that holds the controller lives.
#include "core/GameController.h"

namespace sf {

class GameManager;

class GameControllerFace final : public GameController {
public:
    // The face of `manager`.
    static GameControllerFace& For(GameManager& manager);

    int WeaponNum() const override;
    bool HitIn() override;
    void WinLevel() override;
    void LoseOnLevel() override;
    void GoToMenu() override;
    void UnlockNextWeapon() override;
    int TotalGameMoney() const override;
    Transform* LevelRoot() const override;
    const LevelResults* Results() const override;
    StatisticSink& Statistic() const override;

private:
    explicit GameControllerFace(GameManager& gameManager) : manager(&gameManager) {}
    GameManager& Manager() const;

    GameManager* manager = nullptr;  // lives as long as the scene
};

}  // namespace sf

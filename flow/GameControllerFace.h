#pragma once
// The GameManager seen through its small public face (core/GameController.h): the
// game scene's installer binds it for the player and the interface, and each level
// hands it to its persons. Each controller holds its own (GameManager::Face), so it
// lives exactly as long as the controller, across every level of the scene.
#include "core/GameController.h"

namespace sf {

class GameManager;

class GameControllerFace final : public GameController {
public:
    explicit GameControllerFace(GameManager& gameManager) : manager(&gameManager) {}
    GameControllerFace(const GameControllerFace&) = delete;
    GameControllerFace& operator=(const GameControllerFace&) = delete;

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
    GameManager& Manager() const;

    GameManager* manager = nullptr;  // lives as long as the scene
};

}  // namespace sf

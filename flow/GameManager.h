#pragma once
// The game scene's controller of the level cycle. When the scene opens it loads the
// run's resources, builds the current level and sets the player running; during a
// level it takes the player's hits; it ends a level as won, lost (a hostage was hit)
// or died (no health left), each with its own screen, and after a pause builds the
// next level in the same scene. It owns the purse and the run's health, and persons,
// props and the player reach the current level's statistic through it:
// `LevelsManager()->BuiltLevel()->LevelStatistic()`.
//
// Its object carries the tag "GameController". It drives the interface only through
// the UiManager.
#include <memory>
#include <string_view>

#include "flow/GameControllerFace.h"
#include "flow/Marketing.h"
#include "platform/Component.h"

namespace sf {

class LevelsManager;
class Player;
class UiManager;
struct GameCfg;

class GameManager : public Component {
    SF_COMPONENT(GameManager)
public:
    Ref<Marketing> marketingManager;  // told of every level end
    int WeaponNum = 0;                // weapon 0..3 the player carries; the player arms itself with it
    int UnlockedWeaponNum = 0;        // highest weapon unlocked
    int healthNum = 3;                // the player's health in this level
    int scoreNum = 0;                 // the run's score, shown in the score text

    template <class V>
    void Visit(V& v) {
        v("marketingManager", marketingManager);
    }

    GameManager();
    // A copy takes the authored fields only; what the scene gave at run time starts
    // afresh.
    GameManager(const GameManager& other);
    ~GameManager() override;

    // What the player, the persons and the interface see of the controller.
    GameControllerFace& Face() { return face_; }

    // One enemy bullet hit the player: true when it was the fatal one, after the
    // died flow has started.
    bool HitIn();
    bool LevelEnded() const { return levelEnded; }
    // A hostage was hit.
    void LoseOnLevel();
    // The player reached the level's end.
    void WinLevel();
    // The player entered the portal of a boss level: the boss is beaten, so the
    // level counts as played and the next opening of the game scene goes on from
    // the level after it. The unlock made in the finale is stored here, with the
    // level index, in one transaction.
    void GoToMenu();
    // The boss fell: the next weapon is unlocked and taken in hand, in memory until
    // the portal stores it (GoToMenu).
    void UnlockNextWeapon();
    // A point of health (up to 3, at least 2) and the ammunition kept for the next level.
    void SetReward();
    // Stores health, score and weapon for the next opening of the scene.
    void SetResources();
    // Buttons of the result screens: build the level now instead of after the pause.
    // After a win that is the next level; after a loss or a death the same one.
    void PlayNext();
    void Replay();

    sf::Player* Player() const;
    sf::LevelsManager* LevelsManager() const;
    // The purse, kept in the preference store.
    int TotalGameMoney() const;
    void SetTotalGameMoney(int value);

    void Inject(Container& container) override;
    void Awake() override;
    bool InvokeOperation(std::string_view op) override;

private:
    void GetResources();
    void SetResourcesText();
    void CleanResources();
    void CreateLevel();
    enum class Failure { Died, Lost };
    void DiedOnLevel();
    void EndFailedLevel(Failure how);
    void OpenFailedScreen(Failure how);
    int WeaponInHand() const;
    void StopPlayer();
    void StartLoadNewLevel(float time);
    Routine LoadNewLevel(float time);
    Routine OpenFailedScreenLater(Failure how);
    GameCfg& Setting() const;
    UiManager& Ui() const;
    sf::Player& ThePlayer() const;
    Marketing& MarketingHook() const;

    std::unique_ptr<sf::LevelsManager> _levelsManager;  // made when the scene opens
    GameCfg* _gameSetting = nullptr;                    // injected
    UiManager* _uiManager = nullptr;                    // injected; lives as long as the scene
    sf::Player* player = nullptr;                       // injected; lives as long as the scene
    RoutineHandle _loadLevelRoutine;                    // the pending level transition
    // The transition has closed the screens and will build the level within a second.
    bool levelComing = false;
    // The level was won, lost or died in, or left through the portal: until the next
    // level is built, further ends and hits are ignored (a hostage hit after a win
    // would open a second screen, delete what the reward stored and count the boss
    // bar twice).
    bool levelEnded = false;
    GameControllerFace face_{*this};  // made anew with each controller, copies included
};

}  // namespace sf

#include "flow/GameManager.h"

#include <algorithm>
#include <string>

#include "core/GameCfg.h"
#include "core/GameConstants.h"
#include "core/PlayerPrefsHelper.h"
#include "core/SceneNames.h"
#include "flow/LevelController.h"
#include "flow/LevelsManager.h"
#include "platform/Container.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/SceneManager.h"
#include "platform/ui/TextFormat.h"
#include "player/Player.h"
#include "ui/HpPanel.h"
#include "ui/UiManager.h"
#include "weapons/BaseWeapon.h"

namespace sf {

SF_REGISTER_COMPONENT(GameManager)

namespace {
constexpr int kLevelHealth = 3;
constexpr float kResultScreenTime = 10;   // from a level end to the next level
constexpr float kQuickTransition = 0.8f;  // when a button asks for the level now
constexpr float kScreenDelay = 0.2f;      // before the lose or died screen opens
}  // namespace

GameManager::GameManager() = default;
GameManager::GameManager(const GameManager& other) : Component(other), marketingManager(other.marketingManager) {}
GameManager::~GameManager() = default;

void GameManager::Inject(Container& container) {
    _gameSetting = container.Resolve<GameCfg>();
    _uiManager = container.Resolve<UiManager>();
    player = container.Resolve<sf::Player>();
}

void GameManager::Awake() {
    Time().timeScale = 1;
    Time().targetFrameRate = 60;
    {
        auto batch = PlayerPrefsHelper::Batch();
        GetResources();
        SetResources();
    }
    SetResourcesText();
    _levelsManager = std::make_unique<sf::LevelsManager>(*this, Setting());
    CreateLevel();
}

bool GameManager::InvokeOperation(std::string_view op) {
    return CallOperation<GameManager>(op, {{"PlayNext", &GameManager::PlayNext}, {"Replay", &GameManager::Replay}});
}

// --- Properties

sf::Player* GameManager::Player() const { return player; }

sf::LevelsManager* GameManager::LevelsManager() const { return _levelsManager.get(); }

int GameManager::TotalGameMoney() const {
    return PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::TotalGameMoney, 0);
}

void GameManager::SetTotalGameMoney(int value) {
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::TotalGameMoney, value);
}

// --- Resources of the run

void GameManager::GetResources() {
    healthNum = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Health, 0);
    scoreNum = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Score, 0);
    WeaponNum = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Weapon, 0);
    UnlockedWeaponNum = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::Player_Weapon_unlocked, 0);
    WeaponNum = WeaponInHand();
}

// The weapon in hand is one the player has: never above the unlocked count (which in
// memory may run past the last weapon after the last boss).
int GameManager::WeaponInHand() const {
    return std::clamp(WeaponNum, 0, std::clamp(UnlockedWeaponNum, 0, Weapons::LastWeapon));
}

void GameManager::SetResources() {
    WeaponNum = WeaponInHand();
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Health, healthNum);
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Score, scoreNum);
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Weapon, WeaponNum);
}

void GameManager::SetResourcesText() {
    Ui().SecScoreText(Format("{0}", scoreNum));
    Ui().HpPanel()->HealthSpritesSetup(healthNum);
}

void GameManager::CleanResources() { PlayerPrefsHelper::CleanRunResources(); }

void GameManager::SetReward() {
    auto batch = PlayerPrefsHelper::Batch();
    sf::WeaponHolder* holder = ThePlayer().weaponHolder();
    if (!holder) throw MissingReferenceError("the Player has no WeaponHolder: set its _weaponHolder");
    // The count stays; writing it keeps it for the next level.
    if (BaseWeapon* weapon = holder->Weapon()) weapon->SetAmmoCount(weapon->AmmoCount());
    healthNum = std::clamp(healthNum + 1, 2, kLevelHealth);
    SetResources();
    SetResourcesText();
}

// --- The level cycle

void GameManager::CreateLevel() {
    levelComing = false;
    levelEnded = false;
    LevelController* level = _levelsManager->BuildCurrentLevel();
    sf::Player& runner = ThePlayer();
    runner.SetStartPosition(level->StartPoint()->position());
    runner.SetEndPosition(level->EndPoint());
    runner.ResetRun();
    healthNum = kLevelHealth;
    Ui().HpPanel()->HealthSpritesSetup(healthNum);
    Ui().ShowGamePanel();
}

bool GameManager::HitIn() {
    if (levelEnded) return false;
    --healthNum;
    SetResourcesText();
    Ui().HitScreenPlay();
    if (healthNum > 0) return false;
    DiedOnLevel();
    return true;
}

void GameManager::DiedOnLevel() { EndFailedLevel(Failure::Died); }

void GameManager::LoseOnLevel() {
    if (levelEnded) return;
    EndFailedLevel(Failure::Lost);
}

// Died and lost run the same steps, each with its own screen. The resources of the
// run go in one transaction, so a kill cannot leave half of them behind for the next
// opening.
void GameManager::EndFailedLevel(Failure how) {
    levelEnded = true;
    auto batch = PlayerPrefsHelper::Batch();
    StopPlayer();
    OpenFailedScreen(how);
    _loadLevelRoutine = StartRoutine(LoadNewLevel(kResultScreenTime));
}

void GameManager::OpenFailedScreen(Failure how) {
    CleanResources();
    Time().timeScale = 1;
    StartRoutine(OpenFailedScreenLater(how));
    MarketingHook().LevelFailed();
}

Routine GameManager::OpenFailedScreenLater(Failure how) {
    co_await WaitForSeconds(kScreenDelay);
    if (how == Failure::Died)
        Ui().OpenDiedScreen(true);
    else
        Ui().OpenLoseScreen(true);
}

// The purse is stored before the result screen opens, so the screen shows it with this
// level's money; the level index moves on only after the screen has its numbers.
// Everything a win stores (reward, purse, analytics level, level index) is one
// transaction: a process killed between the purse and the level index would otherwise
// pay the same level again on the next run.
void GameManager::WinLevel() {
    if (levelEnded) return;
    levelEnded = true;
    auto batch = PlayerPrefsHelper::Batch();
    StopPlayer();
    SetReward();
    sf::LevelStatistic& statistic = *_levelsManager->LevelStatistic();
    SetTotalGameMoney(math::SaturatingAdd(TotalGameMoney(), statistic.CalculateLevelMoney()));
    Time().timeScale = 1;
    Ui().OpenWinScreen(statistic, TotalGameMoney());
    MarketingHook().LevelEnd();
    _levelsManager->IncreaseCurrentLevelNumber();
    _loadLevelRoutine = StartRoutine(LoadNewLevel(kResultScreenTime));
}

// A beaten boss is one event in the save: the unlock, the weapon that goes with it,
// the run's resources and the level index are stored together when the portal is
// entered, so a process killed anywhere in the finale leaves either all of it or none
// (the boss is then fought again and unlocks once).
void GameManager::GoToMenu() {
    if (levelEnded) return;
    levelEnded = true;
    {
        auto batch = PlayerPrefsHelper::Batch();
        SetResources();
        PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::Player_Weapon_unlocked, UnlockedWeaponNum);
        _levelsManager->IncreaseCurrentLevelNumber();
    }
    Scenes().LoadScene(SceneNames::WeaponSelector);
}

void GameManager::UnlockNextWeapon() {
    UnlockedWeaponNum = math::SaturatingAdd(UnlockedWeaponNum, 1);
    WeaponNum = std::clamp(UnlockedWeaponNum, 0, Weapons::LastWeapon);
}

// Once a transition has closed the screens and lit the boss bar, the level follows
// within a second; a button pressed on a closing screen then changes nothing, so the
// boss bar cannot count one transition twice.
void GameManager::PlayNext() {
    if (levelComing) return;
    StopRoutine(_loadLevelRoutine);
    _loadLevelRoutine = StartRoutine(LoadNewLevel(kQuickTransition));
}

void GameManager::Replay() {
    if (levelComing) return;
    healthNum = kLevelHealth;
    PlayNext();
}

// A wait below zero (time < 1) resumes on the next frame.
Routine GameManager::LoadNewLevel(float time) {
    co_await WaitForSeconds(time - 1);
    Ui().OpenLoseScreen(false);
    Ui().OpenDiedScreen(false);
    Ui().CloseWinScreen();
    Ui().EnableNextBossBar();
    levelComing = true;
    co_await WaitForSeconds(1);
    Ui().CheckBossCounter();
    CreateLevel();
}

void GameManager::StopPlayer() { ThePlayer().speed = 0; }

// --- Injected references

GameCfg& GameManager::Setting() const {
    if (!_gameSetting) throw MissingReferenceError("GameManager has no GameCfg: bind it with a ConfigsInstaller");
    return *_gameSetting;
}

UiManager& GameManager::Ui() const {
    if (!_uiManager) throw MissingReferenceError("GameManager has no UiManager: bind it with the GameInstaller");
    return *_uiManager;
}

sf::Player& GameManager::ThePlayer() const {
    if (!player) throw MissingReferenceError("GameManager has no Player: bind it with the GameInstaller");
    return *player;
}

Marketing& GameManager::MarketingHook() const { return *marketingManager; }

}  // namespace sf

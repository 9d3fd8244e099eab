#include "ui/UiManager.h"

#include <algorithm>

#include "core/GameCfg.h"
#include "core/GameController.h"
#include "core/LevelResults.h"
#include "core/PlayerPrefsHelper.h"
#include "platform/AppFocus.h"
#include "platform/Container.h"
#include "platform/Errors.h"
#include "platform/Math.h"

namespace sf {

SF_REGISTER_COMPONENT(UiManager)

namespace {
constexpr const char* kScreenCloseClip = "ScreenClose";
constexpr float kScreenCloseTime = 1;
}  // namespace

void UiManager::Inject(Container& container) {
    Init(*container.Resolve<GameCfg>(), *container.Resolve<GameController>());
}

void UiManager::Init(const GameCfg& gameCfg, GameController& gameController) {
    _gameController = &gameController;
    _bossLevelCount = gameCfg.bossLevelCount;
    _winScreen->Init(gameCfg._winCoefficients);
    if (_moneyCounter) _moneyCounter->Init(gameController);
}

void UiManager::Awake() {
    InitBossBar();
    _pauseButton->onClick.AddListener([this] { PauseButtonOnClick(); });
    AppFocus::Subscribe(this, [this](bool hasFocus) { OnFocusChanged(hasFocus); });
    PauseScreen::ResetSwitchEffects();
}

void UiManager::OnDestroy() { AppFocus::Unsubscribe(this); }

// --- Pause

void UiManager::PauseButtonOnClick() { _pauseScreen->Open(_gameController->TotalGameMoney()); }

// A phone pauses a game that goes to the background, as the pause button would: so
// only while that button is there to press (not over the level-complete screen).
void UiManager::OnFocusChanged(bool hasFocus) {
    if (hasFocus || !_pauseButton->gameObject().activeInHierarchy() || !_pauseButton->IsInteractable()) return;
    PauseButtonOnClick();
}

// --- Panels and screens

// A level is built: the stored index is the one played now (an index past the list
// has just been taken back to the first level).
void UiManager::ShowGamePanel() {
    ShowBossBar();
    _gamePanel->SetActive(true);
}

void UiManager::HideGamePanel() { _gamePanel->SetActive(false); }

void UiManager::SecScoreText(const std::string& text) { _scoreText->text = text; }

void UiManager::HitScreenPlay() { _hitScreen->Play(); }

void UiManager::OpenWinScreen(const LevelResults& levelStatistic, int totalGameMoney) {
    if (_moneyCounter) _moneyCounter->Settle(levelStatistic);
    HideGamePanel();
    _winScreen->Open(levelStatistic, totalGameMoney);
}

void UiManager::CloseWinScreen() { _winScreen->Close(); }

void UiManager::OpenLoseScreen(bool value) { OpenScreen(_loseScreen, value); }

void UiManager::OpenDiedScreen(bool value) { OpenScreen(_diedScreen, value); }

void UiManager::OpenScreen(const Ref<GameObject>& screen, bool value) {
    if (screen->activeSelf() == value) return;
    if (value) {
        screen->SetActive(true);
        return;
    }
    screen->RequireComponent<Animation>().Play(kScreenCloseClip);
    StartRoutine(DeactivateByTime(screen, kScreenCloseTime));
}

// A screen reopened within the second is still hidden when the second is over.
Routine UiManager::DeactivateByTime(Ref<GameObject> toDeactive, float time) {
    co_await WaitForSeconds(time);
    toDeactive->SetActive(false);
}

// --- The boss bar

int UiManager::BossPoints(int levelIndex, int bossLevelCount) {
    if (bossLevelCount <= 0 || levelIndex <= 0) return 0;
    return levelIndex % bossLevelCount;
}

void UiManager::InitBossBar() {
    ShowBossBar();
    CheckBossCounter();
}

// Derived from the index alone, so the bar reads the same after a death, a loss, a
// replay or a relaunch: only a win moves the index on.
void UiManager::ShowBossBar() {
    const int index = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::CurrentLevel, 0);
    _bossLevelDelay = BossPoints(index, _bossLevelCount);
    if (_bossLevelCount > 0)
        _bossBar->SetFillAmount(static_cast<float>(_bossLevelDelay) / static_cast<float>(_bossLevelCount));
    for (size_t i = 0; i < _barPoints.size(); ++i) {
        const bool lit = static_cast<int>(i) < _bossLevelDelay;
        _barPoints[i]->sprite = lit ? _barPointsColorEnable : _barPointsColorDisable;
    }
}

void UiManager::EnableNextBossBar() { ShowBossBar(); }

void UiManager::CheckBossCounter() { PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::BossCounter, _bossLevelDelay); }

}  // namespace sf

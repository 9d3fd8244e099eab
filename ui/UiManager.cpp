#include "ui/UiManager.h"

#include <algorithm>
#include <climits>

#include "core/GameCfg.h"
#include "core/GameController.h"
#include "core/LevelResults.h"
#include "platform/AppFocus.h"
#include "platform/Container.h"
#include "platform/Errors.h"
#include "platform/Math.h"
#include "flow/PlayerPrefsHelper.h"

namespace sf {

SF_REGISTER_COMPONENT(UiManager)

namespace {
constexpr const char* kScreenCloseClip = "ScreenClose";
constexpr float kScreenCloseTime = 1;
}  // namespace

void UiManager::Inject(Container& container) { Init(*container.Resolve<GameCfg>(), *container.Resolve<GameController>()); }

void UiManager::Init(const GameCfg& gameCfg, GameController& gameController) {
    _gameController = &gameController;
    _bossLevelCount = gameCfg.bossLevelCount;
    _winScreen->Init(gameCfg._winCoefficients);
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

void UiManager::ShowGamePanel() { _gamePanel->SetActive(true); }

void UiManager::HideGamePanel() { _gamePanel->SetActive(false); }

void UiManager::SecScoreText(const std::string& text) { _scoreText->text = text; }

void UiManager::HitScreenPlay() { _hitScreen->Play(); }

void UiManager::OpenWinScreen(const LevelResults& levelStatistic, int totalGameMoney) {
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

void UiManager::InitBossBar() {
    // A counter past the cycle's end is the cycle's own rule to restart (CheckBossCounter).
    if (PlayerPrefsHelper::HasKey(GamePrefsKeys::BossCounter))
        _bossLevelDelay = PlayerPrefsHelper::ReadInt(GamePrefsKeys::BossCounter);
    else CheckBossCounter();
    _bossBar->SetFillAmount(static_cast<float>(_bossLevelDelay) / static_cast<float>(_bossLevelCount));
    for (size_t i = 0; i < _barPoints.size(); ++i) {
        const bool lit = static_cast<int>(i) < _bossLevelDelay;
        _barPoints[i]->sprite = lit ? _barPointsColorEnable : _barPointsColorDisable;
    }
}

// Nothing ties the number of points to the cycle length: past the last point the
// last one stays lit.
void UiManager::EnableNextBossBar() {
    const int old = _bossLevelDelay;
    _bossLevelDelay = math::SaturatingAdd(_bossLevelDelay, 1);
    if (_barPoints.empty()) return;
    const int last = static_cast<int>(_barPoints.size()) - 1;
    _barPoints[static_cast<size_t>(std::clamp(old, 0, last))]->sprite = _barPointsColorEnable;
}

// A counter at or past the end of the cycle (a stored one from a longer cycle
// included) starts the cycle again.
void UiManager::CheckBossCounter() {
    if (_bossLevelDelay >= _bossLevelCount - 1) {
        PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::BossCounter, 0);
        _bossLevelDelay = 0;
        return;
    }
    PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::BossCounter, _bossLevelDelay);
}

}  // namespace sf

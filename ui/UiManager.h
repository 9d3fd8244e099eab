#pragma once
// The in-game interface as the game controller sees it: the game panel with the pause
// button, the score text and the health panel, the hit flash, the three result screens
// (level complete, lost, died) and the boss bar. The boss bar is a row of points that
// fill level by level towards the next boss: one point for each level won since the
// last boss, read from the level index, so deaths, losses, replays and relaunches do
// not move it. The figure is still stored as GamePrefsKeys::BossCounter for older readers. The
// game panel also carries the money counter, which the win settles before it hides.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/HpPanel.h"
#include "ui/MoneyCounter.h"
#include "ui/PauseScreen.h"
#include "ui/WinScreen.h"

namespace sf {

class GameController;
class LevelResults;
struct GameCfg;

class UiManager : public Component {
    SF_COMPONENT(UiManager)
public:
    Ref<ui::Image> _bossBar;      // fill image of the boss bar
    Ref<GameObject> _loseScreen;  // with an Animation that has a "ScreenClose" clip
    Ref<GameObject> _diedScreen;  // the same
    Ref<WinScreen> _winScreen;
    Ref<sf::HpPanel> _hpPanel;
    Ref<PauseScreen> _pauseScreen;  // opened by the pause button, and when the game loses focus
    Ref<ui::Button> _pauseButton;
    Ref<GameObject> _gamePanel;  // the panel shown while a level runs
    Ref<Animation> _hitScreen;   // the hit flash: its default clip
    Ref<ui::Text> _scoreText;
    std::vector<Ref<ui::Image>> _barPoints;    // the boss bar's points, in order
    Asset<ui::Sprite> _barPointsColorEnable;   // a lit point
    Asset<ui::Sprite> _barPointsColorDisable;  // an unlit point
    Ref<MoneyCounter> _moneyCounter;           // the level's money so far, on the game panel

    template <class V>
    void Visit(V& v) {
        v("_bossBar", _bossBar);
        v("_loseScreen", _loseScreen);
        v("_diedScreen", _diedScreen);
        v("_winScreen", _winScreen);
        v("_hpPanel", _hpPanel);
        v("_pauseScreen", _pauseScreen);
        v("_pauseButton", _pauseButton);
        v("_gamePanel", _gamePanel);
        v("_hitScreen", _hitScreen);
        v("_scoreText", _scoreText);
        v("_barPoints", _barPoints);
        v("_barPointsColorEnable", _barPointsColorEnable);
        v("_barPointsColorDisable", _barPointsColorDisable);
        v("_moneyCounter", _moneyCounter);
    }

    // From the scene's container, before the creation handler: the boss cycle length,
    // the controller's face, and the coefficients for the level-complete screen.
    void Init(const GameCfg& gameCfg, GameController& gameController);

    void ShowGamePanel();
    void HideGamePanel();
    void SecScoreText(const std::string& text);
    void HitScreenPlay();
    // Hides the game panel and opens the level-complete screen with these numbers.
    void OpenWinScreen(const LevelResults& levelStatistic, int totalGameMoney);
    void CloseWinScreen();
    // Opens (true) or closes (false) a result screen; closing plays its "ScreenClose"
    // clip and hides it a second later. A screen already in that state is left alone.
    void OpenLoseScreen(bool value);
    void OpenDiedScreen(bool value);
    // Shows the boss bar for the level index now stored (after a win, the next level).
    void EnableNextBossBar();
    // Stores the boss bar's figure as GamePrefsKeys::BossCounter.
    void CheckBossCounter();
    // Levels won since the last boss when the level at `levelIndex` is next: the
    // boss is the last level of each cycle of `bossLevelCount`.
    static int BossPoints(int levelIndex, int bossLevelCount);

    sf::HpPanel* HpPanel() const { return _hpPanel.get(); }
    GameController* gameController() const { return _gameController; }
    int BossLevelDelay() const { return _bossLevelDelay; }

    void Inject(Container& container) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void PauseButtonOnClick();
    void OnFocusChanged(bool hasFocus);
    void InitBossBar();
    void ShowBossBar();
    void OpenScreen(const Ref<GameObject>& screen, bool value);
    Routine DeactivateByTime(Ref<GameObject> toDeactive, float time);

    int _bossLevelDelay = 0;  // levels won in the current boss cycle, stored as GamePrefsKeys::BossCounter
    int _bossLevelCount = 0;  // the cycle length, from the configuration
    GameController* _gameController = nullptr;  // injected; lives as long as the scene
};

}  // namespace sf

#pragma once
// The start screen: the game's name, the purse, the level to play next and the start
// button; on a first play a short hint on how to shoot. The button hides itself and
// loads the game scene ("GameScene") in the background behind a loading bar that
// follows the load and never runs backwards. When the load completes the game scene
// replaces this one; a load that fails logs one line, hides the bar and shows the
// button again, so the player can try once more.
#include "frontend/ProgressBar.h"
#include "platform/AsyncOperation.h"
#include "platform/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sf {

class StartMenu : public Component {
    SF_COMPONENT(StartMenu)
public:
    Ref<ui::Text> _totalGameMoneyText;  // the purse
    Ref<ProgressBar> _progressBar;      // shown while the game scene loads
    Ref<ui::Button> _startButton;
    Ref<ui::Text> _levelText;        // "Level 3": the level the start button plays
    Ref<GameObject> _firstPlayHint;  // shown until the first level is won

    template <class V>
    void Visit(V& v) {
        v("_totalGameMoneyText", _totalGameMoneyText);
        v("_progressBar", _progressBar);
        v("_startButton", _startButton);
        v("_levelText", _levelText);
        v("_firstPlayHint", _firstPlayHint);
    }

    // The start button's handler.
    void Play();

    void Awake() override;

private:
    Routine LoadScene();
    void LoadFailed(const AsyncOperation& load);
};

}  // namespace sf

#include "frontend/StartMenu.h"

#include <algorithm>
#include <memory>

#include "core/PlayerPrefsHelper.h"
#include "core/SceneNames.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/ui/TextFormat.h"

namespace sf {

SF_REGISTER_COMPONENT(StartMenu)

void StartMenu::Awake() {
    const int purse = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::TotalGameMoney, 0);
    const int level = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::CurrentLevel, 0);
    _totalGameMoneyText->text = Format("{0}", purse);
    if (_levelText) _levelText->text = Format("Level {0}", level + 1);
    // Nothing won yet: no money and still at the first level.
    if (_firstPlayHint) _firstPlayHint->SetActive(purse == 0 && level == 0);
    _startButton->onClick.AddListener([this] { Play(); });
}

// The button is hidden before the first frame of loading, so a second press cannot
// start a second load.
void StartMenu::Play() {
    _startButton->gameObject().SetActive(false);
    _progressBar->SetActive(true);
    StartRoutine(LoadScene());
}

Routine StartMenu::LoadScene() {
    co_await NextFrame();
    std::shared_ptr<AsyncOperation> load = Scenes().LoadSceneAsync(SceneNames::GameScene);
    float shown = 0;
    while (!load->isDone) {
        shown = std::max(shown, load->progress);
        _progressBar->SetPercent(shown);
        co_await NextFrame();
    }
    if (load->failed) LoadFailed(*load);
}

void StartMenu::LoadFailed(const AsyncOperation& load) {
    Log::Write("The game could not be loaded: " +
               (load.errors.empty() ? std::string("no reason given") : load.errors.front()));
    _progressBar->SetActive(false);
    _startButton->gameObject().SetActive(true);
}

}  // namespace sf

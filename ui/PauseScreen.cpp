#include "ui/PauseScreen.h"

#include "core/GameConstants.h"
#include "core/SceneNames.h"
#include "platform/Engine.h"
#include "platform/Haptics.h"
#include "platform/SceneManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/TextFormat.h"

namespace sf {

SF_REGISTER_COMPONENT(PauseScreen)

namespace {}  // namespace

// The switches are set before anyone listens: their first states are the game
// scene's own (music on, vibration off), not a change the listeners should apply.
void PauseScreen::Awake() {
    _homeButton->onClick.AddListener([this] { OnHomeButton(); });
    _resumeButton->onClick.AddListener([this] { OnResumeButton(); });
    _musicSwitchButton->SetState(true);
    _vibrationSwitchButton->SetState(false);
    _musicSwitchButton->StateChanged.Subscribe(this, [this](bool on) { MusicSwitchButtonOnStateChanged(on); });
    _vibrationSwitchButton->StateChanged.Subscribe(this, [this](bool on) { VibrationSwitchButtonOnStateChanged(on); });
}

void PauseScreen::OnDestroy() {
    if (_musicSwitchButton) _musicSwitchButton->StateChanged.Unsubscribe(this);
    if (_vibrationSwitchButton) _vibrationSwitchButton->StateChanged.Unsubscribe(this);
}

bool PauseScreen::IsOpen() const { return gameObject().activeSelf(); }

// A second Open would take the 0 it set itself as the scale to restore, and resume
// would leave the game frozen.
void PauseScreen::Open(int totalGameMoney) {
    if (IsOpen()) return;
    _totalGameMoneyText->text = Format("{0}", totalGameMoney);
    gameObject().SetActive(true);
    _lastTimeScale = Time().timeScale;
    Time().timeScale = 0;
}

void PauseScreen::Close() {
    gameObject().SetActive(false);
    Time().timeScale = _lastTimeScale;
}

// Runs after every step of the frame that can set the time scale (taps, triggers,
// per-frame steps, routines), so nothing un-freezes the game for the next frame; the
// scale asked for is the one resume gives back.
void PauseScreen::LateUpdate() {
    if (Time().timeScale == 0) return;
    _lastTimeScale = Time().timeScale;
    Time().timeScale = 0;
}

void PauseScreen::OnResumeButton() { Close(); }

// The screen closes first: open, it would hold the game at 0 again this frame.
void PauseScreen::OnHomeButton() {
    gameObject().SetActive(false);
    Time().timeScale = 1;
    Scenes().LoadScene(SceneNames::StartScreen);
}

void PauseScreen::MusicSwitchButtonOnStateChanged(bool state) { SetMusicOn(state); }

void PauseScreen::VibrationSwitchButtonOnStateChanged(bool state) { Haptics::SetEnabled(state); }

void PauseScreen::ResetSwitchEffects() {
    SetMusicOn(true);
    Haptics::SetEnabled(false);
}

// The music object survives scene loads, so the one playing may have come from an
// earlier opening of the game scene.
void PauseScreen::SetMusicOn(bool on) {
    for (GameObject* music : FindGameObjectsWithTag(Tags::AudioTrack))
        if (auto* source = music->GetComponent<AudioSource>()) source->mute = !on;
}

}  // namespace sf

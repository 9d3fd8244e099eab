#pragma once
// The pause screen: it freezes the game (time scale 0), shows the purse, and offers
// resume, home, and the music and vibration switches. Resume gives back the time
// scale the game had, so a pause taken in slow motion resumes in slow motion.
//
// While open it covers the whole canvas and catches every tap, so nothing reaches
// the player or the pause button beneath; a second Open does nothing. Whatever asks
// for another time scale while the screen is open (the end of a slow motion, a level
// end, a death in the frame of the press) does not run the game behind it: the
// screen holds 0 and restores the scale last asked for.
//
// The switches act on the game: music mutes the music source tagged "AudioTrack";
// vibration turns the haptic pulses on. They are not saved: each opening of the game
// scene starts with music on and vibration off (ResetSwitchEffects), and the switches
// show that at the first pause.
#include "platform/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/SwitchButton.h"

namespace sf {

class PauseScreen : public Component {
    SF_COMPONENT(PauseScreen)
public:
    Ref<ui::Button> _homeButton;
    Ref<ui::Button> _resumeButton;
    Ref<SwitchButton> _musicSwitchButton;
    Ref<SwitchButton> _vibrationSwitchButton;
    Ref<ui::Text> _totalGameMoneyText;

    template <class V>
    void Visit(V& v) {
        v("_homeButton", _homeButton);
        v("_resumeButton", _resumeButton);
        v("_musicSwitchButton", _musicSwitchButton);
        v("_vibrationSwitchButton", _vibrationSwitchButton);
        v("_totalGameMoneyText", _totalGameMoneyText);
    }

    // Shows the purse and freezes the game; nothing while already open.
    void Open(int totalGameMoney);
    // Hides the screen and gives back the time scale to restore.
    void Close();
    bool IsOpen() const;
    float LastTimeScale() const { return _lastTimeScale; }

    void OnResumeButton();
    // Leaves for the start screen at normal speed; the run's saves stay as they are.
    void OnHomeButton();
    void MusicSwitchButtonOnStateChanged(bool state);
    void VibrationSwitchButtonOnStateChanged(bool state);

    // Music on, vibration off: how every opening of the game scene starts.
    static void ResetSwitchEffects();

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void SetMusicOn(bool on);
    float _lastTimeScale = 1;  // the time scale to restore on resume
};

}  // namespace sf

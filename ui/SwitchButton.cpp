/*
 * Taps and callers both go through SetState, which updates the flag and pictures before telling
 * listeners.
 */
#include "ui/SwitchButton.h"

namespace sf {

SF_REGISTER_COMPONENT(SwitchButton)

void SwitchButton::Awake() {
    // SetState skips an unchanged value, so the initial state must be drawn here.
    ShowState();
    _switchButton->onClick.AddListener([this] { SetState(!_currentState); });
}

void SwitchButton::SetState(bool newState) {
    if (newState == _currentState) return;
    _currentState = newState;
    ShowState();
    StateChanged.Invoke(newState);
}

void SwitchButton::ShowState() {
    _onImage->SetActive(_currentState);
    _offImage->SetActive(!_currentState);
}

}  // namespace sf

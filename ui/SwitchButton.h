#pragma once
// A two-state switch (on/off) drawn as one of two pictures: a tap on its button flips
// it. StateChanged tells listeners the new state whenever it changes, and only then:
// setting the state it already has raises nothing. The state lives in memory only.
#include "platform/Component.h"
#include "platform/Notification.h"
#include "platform/ui/Button.h"

namespace sf {

class SwitchButton : public Component {
    SF_COMPONENT(SwitchButton)
public:
    Ref<GameObject> _onImage;       // shown while on
    Ref<GameObject> _offImage;      // shown while off
    Ref<ui::Button> _switchButton;  // flips the switch
    Notification<bool> StateChanged;

    template <class V>
    void Visit(V& v) {
        v("_onImage", _onImage);
        v("_offImage", _offImage);
        v("_switchButton", _switchButton);
    }

    void SetState(bool newState);
    bool State() const { return _currentState; }

    void Awake() override;

private:
    void ShowState();

    bool _currentState = false;  // off on creation
};

}  // namespace sf

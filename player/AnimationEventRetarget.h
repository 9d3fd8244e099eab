#pragma once
// Sits on the player's animated body, beside its animator, and passes the events of
// the body's clips on to the Player on the character's root: clip events only reach
// the components of the animated object itself.
#include <string_view>

#include "platform/Component.h"
#include "player/Player.h"

namespace sf {

class AnimationEventRetarget : public Component {
    SF_COMPONENT(AnimationEventRetarget)
public:
    Ref<Player> pScript;

    template <class V>
    void Visit(V& v) {
        v("pScript", pScript);
    }

    void MakeStep();
    void HideWeapon();
    void ShowWeapon();

    bool InvokeOperation(std::string_view op) override;
};

}  // namespace sf

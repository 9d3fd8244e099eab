#pragma once
// The magazine on the game panel: the shots left in the weapon in hand and the size
// of its magazine ("5/8"), "THROW" once it is spent (the next tap throws it), and
// "PICK UP" while the hands are empty and a weapon lies on the picture for a tap to
// take (nothing when none does). It reads the player's weapon slot every frame
// and rewrites its text only when what it shows changes.
#include <string>

#include "platform/Component.h"
#include "platform/ui/Text.h"

namespace sf {

class Player;

class MagazinePanel : public Component {
    SF_COMPONENT(MagazinePanel)
public:
    Ref<ui::Text> _magazineText;

    template <class V>
    void Visit(V& v) {
        v("_magazineText", _magazineText);
    }

    // What the panel shows for a weapon with `shotsLeft` of `magazineSize` shots, or
    // for empty hands when `holding` is false, with a weapon to pick up in reach or not.
    static std::string Describe(bool holding, int shotsLeft, int magazineSize, bool pickUpInReach = true);

    void Inject(Container& container) override;
    void Update() override;

private:
    sf::Player* player = nullptr;  // injected; lives as long as the scene
    int shownLeft = -2, shownSize = -2;
    bool shownHolding = false;
    bool shownReach = false;
};

}  // namespace sf

#pragma once
// On a result screen that ends a run (died, hostage hit): the level's bar as it stood
// when the run stopped, with the level's number and how far along it the player got,
// so Replay is pressed knowing how close the end was. It copies the hub's level bar
// each time the screen opens.
#include "flow/LevelController.h"
#include "flow/LevelProgress.h"
#include "platform/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sf {

class RunEndProgress : public Component {
    SF_COMPONENT(RunEndProgress)
public:
    Ref<LevelProgress> _source;  // the hub's level bar (found in the scene when not set)
    Ref<ui::Text> _levelText;    // "Level 3: 64 % of the way"
    Ref<ui::Image> _fill;

    template <class V>
    void Visit(V& v) {
        v("_source", _source);
        v("_levelText", _levelText);
        v("_fill", _fill);
    }

    void OnEnable() override;
};

}  // namespace sf

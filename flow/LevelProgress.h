#pragma once
// The level's number ("Level 3") and a bar of how far the player has come, shown on
// the game panel while a level runs. The way is measured along the line from the
// level's start point to its end point; the bar never goes back within a level, so a
// step aside or back does not make it shake.
#include "platform/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sf {

class GameManager;
class LevelController;

class LevelProgress : public Component {
    SF_COMPONENT(LevelProgress)
public:
    Ref<ui::Text> _levelText;  // "Level N"
    Ref<ui::Image> _fill;      // filled from the left, 0 at the start point, 1 at the end

    template <class V>
    void Visit(V& v) {
        v("_levelText", _levelText);
        v("_fill", _fill);
    }

    // How far `position` is along the way from `start` to `end`: 0 at the start (or
    // behind it), 1 at the end (or past it); 0 when the two points are one.
    static float Along(Vec3 start, Vec3 end, Vec3 position);

    // How far the player has come in the level shown now, 0 to 1.
    float Progress() const { return progress_; }

    void Update() override;

private:
    GameManager* gameManager_ = nullptr;
    Ref<LevelController> level_;  // the level the bar is for: a new one starts it again
    float progress_ = 0;
};

}  // namespace sf

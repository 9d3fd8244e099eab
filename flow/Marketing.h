#pragma once
// Reports level progression to the analytics service. The service counts its own
// one-based level number, kept as GamePrefsKeys::Level apart from the index that picks the level
// template: it is taken once per opening of the game scene, so every level played in
// one opening reports on the same handle, and it grows by one per opening in which a
// level was won.
#include "platform/Analytics.h"
#include "platform/Component.h"

namespace sf {

class Marketing : public Component {
    SF_COMPONENT(Marketing)
public:
    // The game controller reports each level end.
    void LevelEnd();
    void LevelFailed();

    void Start() override;

    int CurLevelNum() const { return curLevelNum; }

private:
    void LevelStart();

    int curLevelNum = 0;       // analytics level number of this opening
    ILevel* kLevel = nullptr;  // owned by the service, valid for the whole run
};

}  // namespace sf

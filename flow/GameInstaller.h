#pragma once
// The game scene's installer: offers the scene's one game controller, interface hub
// and player, found in the scene (inactive objects included) and resolved while the
// scene starts, so a missing one stops the scene with a clear error.
#include "platform/MonoInstaller.h"

namespace sf {

class GameInstaller : public MonoInstaller {
    SF_COMPONENT(GameInstaller)
public:
    void InstallBindings(Container& container) override;
};

}  // namespace sf

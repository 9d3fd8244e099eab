#include "flow/GameInstaller.h"

#include "flow/GameControllerFace.h"
#include "flow/GameManager.h"
#include "platform/Container.h"
#include "player/Player.h"
#include "ui/UiManager.h"

namespace sf {

SF_REGISTER_COMPONENT(GameInstaller)

void GameInstaller::InstallBindings(Container& container) {
    container.BindFromScene<GameManager>();
    // What the player and the interface see of the controller.
    container.Bind<GameController>(&container.Resolve<GameManager>()->Face());
    container.BindFromScene<UiManager>();
    container.BindFromScene<Player>();
}

}  // namespace sf

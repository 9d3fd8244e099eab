#include "flow/ConfigsInstaller.h"

#include <string>

#include "platform/Container.h"

namespace sf {

SF_REGISTER_DATA_ASSET(ConfigsInstaller)

// The boss bar divides by the cycle length, so a configuration without a positive one
// is refused while the scene starts rather than drawing a broken bar.
void ConfigsInstaller::InstallBindings(Container& container) {
    if (gameSetting.bossLevelCount <= 0)
        throw ConfigurationError("/gameSetting/bossLevelCount: expected a positive number of levels, got " +
                                 std::to_string(gameSetting.bossLevelCount));
    container.Bind<GameCfg>(&gameSetting);
}

}  // namespace sf

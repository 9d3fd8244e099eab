#pragma once
// The configuration asset of the game scene ({"type": "ConfigsInstaller", "gameSetting":
// {...}}). It offers the very GameCfg it holds, so every consumer shares one record.
#include "core/GameCfg.h"
#include "platform/ScriptableObjectInstaller.h"

namespace sf {

class ConfigsInstaller : public ScriptableObjectInstaller {
    SF_DATA_ASSET(ConfigsInstaller)
public:
    GameCfg gameSetting;

    template <class V>
    void Visit(V& v) {
        v("gameSetting", gameSetting);
    }

    void InstallBindings(Container& container) override;
};

}  // namespace sf

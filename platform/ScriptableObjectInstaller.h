#pragma once
// A data asset that tells the scene's container what it offers: configuration records
// authored as JSON ({"type": "ConfigsInstaller", ...}) and bound by the very instance
// the asset holds. A scene lists them in its SceneContext.
#include "platform/Assets.h"

namespace sf {

class Container;

class ScriptableObjectInstaller : public DataAsset {
public:
    // Lets Asset<ScriptableObjectInstaller> reject other data assets while loading.
    static const char* StaticTypeName() { return "ScriptableObjectInstaller"; }
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace sf

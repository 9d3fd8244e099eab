#pragma once
// A scene component that tells the scene's container what it offers. The scene's
// SceneContext lists its installers; InstallBindings runs before any component of the
// scene is injected, and before any creation handler.
#include "platform/Component.h"

namespace sf {

class Container;

class MonoInstaller : public Component {
public:
    // How references to "some installer" are named in content errors.
    static const char* StaticTypeName() { return "MonoInstaller"; }
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace sf

#pragma once
// The scene's wiring: which installers fill the scene's container (Container runs
// them: the data assets first, then the scene installers, each in list order). A
// scene has at most one; a scene without one is injected from an empty container, so
// any component asking for something fails the scene's start with a clear error.
//
//   { "type": "SceneContext",
//     "monoInstallers": [ {"ref": "installers"} ],
//     "scriptableObjectInstallers": [ "configs/game.json" ] }
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/MonoInstaller.h"
#include "platform/ScriptableObjectInstaller.h"

namespace sf {

class SceneContext : public Component {
    SF_COMPONENT(SceneContext)
public:
    std::vector<Ref<MonoInstaller>> monoInstallers;
    // Typed so that a data asset which is not an installer fails while the scene
    // file loads, with the file and the JSON path of the entry.
    std::vector<Asset<ScriptableObjectInstaller>> scriptableObjectInstallers;

    template <class V>
    void Visit(V& v) {
        v("monoInstallers", monoInstallers);
        v("scriptableObjectInstallers", scriptableObjectInstallers);
    }
};

}  // namespace sf

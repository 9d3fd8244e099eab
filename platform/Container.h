#pragma once
// The dependency-injection container of a scene. Installers (MonoInstaller on scene
// objects, ScriptableObjectInstaller as data assets, both listed by the scene's
// SceneContext) say what the container offers; then every component of the scene
// takes what it needs in its Inject(Container&) override, before any creation
// handler of the scene runs.
//
// Every binding is a single shared instance, resolved while installing (eager): a
// component missing from the scene is an error when the scene starts, not when
// someone first asks for it. A type is bound once; asking for an unbound type is a
// ConfigurationError that names it.
#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/Errors.h"
#include "platform/MonoInstaller.h"
#include "platform/Scene.h"
#include "platform/ScriptableObjectInstaller.h"

namespace sf {

// How errors name a type: its registered name when it has one, else the C++ name.
std::string DemangledTypeName(const std::type_info& type);
template <class T>
std::string BindingTypeName() {
    if constexpr (requires { T::StaticTypeName(); })
        return T::StaticTypeName();
    else
        return DemangledTypeName(typeid(T));
}

class Container {
public:
    // Offers `instance` itself for T. A null instance is an error.
    template <class T>
    void Bind(T* instance);
    // Offers the one component of type T in `scene`, inactive objects included.
    template <class T>
    void BindFromScene(Scene& scene);
    // The same, in the scene being injected (inside InstallBindings).
    template <class T>
    void BindFromScene();

    // The instance bound to T; throws ConfigurationError when T is unbound.
    template <class T>
    T* Resolve() const;
    template <class T>
    bool IsBound() const {
        return bindings_.count(std::type_index(typeid(T))) != 0;
    }
    size_t BindingCount() const { return bindings_.size(); }

    // Installs the bindings of the scene's SceneContext (if it has one), then calls
    // Inject on every component of the scene, inactive ones included, in scene
    // order. Works on inert scenes, so a scene can be wired before it goes live.
    // Throws one ConfigurationError listing every problem, one per line.
    void InjectScene(Scene& scene);
    // The same, with each problem added to `problems` instead; false when there was one.
    bool TryInjectScene(Scene& scene, std::vector<std::string>& problems);

private:
    struct Binding {
        void* instance = nullptr;
        std::string typeName;
        std::string installer;  // who bound it, for error messages
    };
    void Add(std::type_index type, const std::string& typeName, void* instance);
    [[noreturn]] void ThrowUnbound(const std::string& typeName) const;
    [[noreturn]] void ThrowInstallError(const std::string& message) const;
    std::string FromSceneProblem(const std::string& typeName, const std::vector<std::string>& holders) const;
    Scene& InstallingScene() const;
    void InstallFrom(Scene& scene, std::vector<std::string>& problems);
    void InjectComponents(Scene& scene, std::vector<std::string>& problems);

    std::map<std::type_index, Binding> bindings_;
    std::string installer_;   // the installer running now; empty outside one
    Scene* scene_ = nullptr;  // the scene being injected, while InjectScene runs
};

template <class T>
void Container::Bind(T* instance) {
    if (!instance) ThrowInstallError("cannot bind " + BindingTypeName<T>() + " to nothing");
    Add(std::type_index(typeid(T)), BindingTypeName<T>(), static_cast<void*>(instance));
}

template <class T>
void Container::BindFromScene(Scene& scene) {
    std::vector<T*> found = scene.FindObjectsOfType<T>(true);
    if (found.size() != 1) {
        std::vector<std::string> holders;
        for (T* t : found) holders.push_back(dynamic_cast<const Component*>(t)->gameObject().name);
        ThrowInstallError(FromSceneProblem(BindingTypeName<T>(), holders));
    }
    Bind<T>(found.front());
}

template <class T>
void Container::BindFromScene() {
    BindFromScene<T>(InstallingScene());
}

template <class T>
T* Container::Resolve() const {
    auto it = bindings_.find(std::type_index(typeid(T)));
    if (it == bindings_.end()) ThrowUnbound(BindingTypeName<T>());
    return static_cast<T*>(it->second.instance);
}

}  // namespace sf

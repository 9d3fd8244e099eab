/*
 * Collects one binding per type from a scene's installers, then hands the container to the scene's
 * components so they can fetch what they need. TryInjectScene drives both steps and gathers
 * problems as text; InjectScene turns them into a single exception. installer_ and scene_ are set
 * just while that work runs, and Add, ThrowInstallError and InstallingScene read them to name the
 * installer or reach the scene.
 */
#include "platform/Container.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/Assets.h"
#include "platform/SceneContext.h"

namespace sf {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; on failure the raw
    // type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + Quoted(n);
    return out;
}

std::string Describe(const Component& c) {
    return "object " + Quoted(c.gameObject().name) + " component " + c.TypeName();
}

}  // namespace

void Container::Add(std::type_index type, const std::string& typeName, void* instance) {
    // try_emplace leaves an existing binding untouched, so the first one stays and its recorded
    // installer can be named in the error.
    auto [it, added] = bindings_.try_emplace(type, Binding{instance, typeName, installer_});
    if (added) return;
    std::string by = it->second.installer.empty() ? "in code" : "by " + it->second.installer;
    ThrowInstallError(typeName + " is bound twice (already bound " + by + "): bind each type once");
}

void Container::ThrowUnbound(const std::string& typeName) const {
    throw ConfigurationError("no binding for " + typeName + ": bind it in an installer of the scene");
}

void Container::ThrowInstallError(const std::string& message) const {
    throw ConfigurationError(installer_.empty() ? message : installer_ + ": " + message);
}

// Covers both none and too many. For a type T held by objects A and B the text starts "2
// components T in the scene, on 'A', 'B'".
std::string Container::FromSceneProblem(const std::string& typeName, const std::vector<std::string>& holders) const {
    if (holders.empty()) return "no " + typeName + " in the scene (inactive objects included) to bind";
    return std::to_string(holders.size()) + " components " + typeName + " in the scene, on " + JoinNames(holders) +
           ": a scene binding needs exactly one";
}

Scene& Container::InstallingScene() const {
    if (!scene_) ThrowInstallError("no scene is being injected: pass the scene to BindFromScene");
    return *scene_;
}

bool Container::TryInjectScene(Scene& scene, std::vector<std::string>& problems) {
    // Problems already in the caller's list must not count as a failure of this scene.
    const size_t before = problems.size();
    scene_ = &scene;
    InstallFrom(scene, problems);
    // With installers broken, every consumer would only repeat their failure.
    if (problems.size() == before) InjectComponents(scene, problems);
    scene_ = nullptr;
    return problems.size() == before;
}

void Container::InjectScene(Scene& scene) {
    std::vector<std::string> problems;
    if (TryInjectScene(scene, problems)) return;
    std::string text;
    for (auto& p : problems) text += (text.empty() ? "" : "\n") + p;
    throw ConfigurationError(text);
}

namespace {

// Runs one installer; its failure becomes one line naming it.
template <class F>
void RunInstaller(std::string& current, const std::string& label, std::vector<std::string>& problems, F&& install) {
    // `current` is the container's installer_, so bindings added and errors raised inside
    // install() carry this label; it is cleared even after a caught failure.
    current = label;
    try {
        install();
    } catch (const ConfigurationError& e) {
        // ThrowInstallError has already put the label in front of its message, so adding it here
        // would repeat it.
        problems.push_back(e.what());
    } catch (const std::exception& e) {
        problems.push_back(label + ": " + e.what());
    }
    current.clear();
}

}  // namespace

void Container::InstallFrom(Scene& scene, std::vector<std::string>& problems) {
    std::vector<SceneContext*> contexts = scene.FindObjectsOfType<SceneContext>(true);
    // A scene without a SceneContext is no error: its components are injected from the bindings
    // the container already has.
    if (contexts.empty()) return;
    if (contexts.size() > 1) {
        std::vector<std::string> holders;
        for (auto* c : contexts) holders.push_back(c->gameObject().name);
        problems.push_back(FromSceneProblem("SceneContext", holders));
        return;
    }
    SceneContext& context = *contexts.front();
    std::string where = "SceneContext on " + Quoted(context.gameObject().name) + ": ";
    // Asset installers run before the scene's own, each group in list order, so a later one can
    // use earlier bindings. An empty slot is reported and the rest still run.
    for (size_t i = 0; i < context.scriptableObjectInstallers.size(); ++i) {
        auto& asset = context.scriptableObjectInstallers[i];
        if (!asset) {
            problems.push_back(where + "scriptableObjectInstallers/" + std::to_string(i) + " is empty");
            continue;
        }
        std::string label =
            std::string("installer ") + asset->TypeName() + " (" + AssetDatabase::DisplayPath(asset.Path()) + ")";
        RunInstaller(installer_, label, problems, [&] { asset->InstallBindings(*this); });
    }
    for (size_t i = 0; i < context.monoInstallers.size(); ++i) {
        MonoInstaller* installer = context.monoInstallers[i].get();
        if (!installer) {
            problems.push_back(where + "monoInstallers/" + std::to_string(i) + " points at nothing");
            continue;
        }
        std::string label =
            std::string("installer ") + installer->TypeName() + " on " + Quoted(installer->gameObject().name);
        RunInstaller(installer_, label, problems, [&] { installer->InstallBindings(*this); });
    }
}

void Container::InjectComponents(Scene& scene, std::vector<std::string>& problems) {
    // Snapshot first: an Inject that adds a component must not upset the walk.
    std::vector<Component*> all = scene.FindObjectsOfType<Component>(true);
    for (Component* c : all) {
        // Caught per component, so one failure does not keep the others from injection and a
        // single pass reports them all.
        try {
            c->Inject(*this);
        } catch (const std::exception& e) {
            problems.push_back(Describe(*c) + ": " + e.what());
        }
    }
}

}  // namespace sf

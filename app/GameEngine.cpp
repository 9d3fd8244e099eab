#include "app/GameEngine.h"

#include <filesystem>

#include "platform/Analytics.h"
#include "platform/Assets.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiSystem.h"

namespace sf::app {

GameEngine::~GameEngine() {
    engine.reset();  // components may still write preferences as they go
    SetPrefs(nullptr);
}

std::unique_ptr<GameEngine> CreateGameEngine(const GameEngineOptions& o) {
    return CreateGameEngine(o, o.inMemoryPrefs ? PrefsStore::OpenInMemory() : PrefsStore::Open(o.prefsPath));
}

std::unique_ptr<GameEngine> CreateGameEngine(const GameEngineOptions& o, std::unique_ptr<PrefsStore> prefs) {
    auto g = std::make_unique<GameEngine>();
    if (!o.assetsRoot.empty()) AssetDatabase::SetRootNamed(o.assetsRoot);
    g->prefs = std::move(prefs);
    SetPrefs(g->prefs.get());
    // The analytics log lives beside the saves (a store in memory keeps it in memory).
    if (!g->prefs->InMemory())
        Analytics::Instance().SetLogPath(
            (std::filesystem::path(g->prefs->Path()).parent_path() / "analytics.log").string());
    Rng().Seed(o.seed);
    Screen().width = o.width;
    Screen().height = o.height;

    EngineOptions eo;
    eo.headless = o.headless;
    g->engine = std::make_unique<Engine>(eo);
    Engine& e = *g->engine;
    e.time().targetFrameRate = 60;
    // The order of the systems is the order of their hooks within each frame phase.
    e.AddSystem<Input>();
    e.AddSystem<SceneManager>();
    EnsurePhysics(e);
    e.AddSystem<AudioSystem>(o.headless);
    e.AddSystem<ui::UiSystem>();
    e.AddSystem<AnimationSystem>();
    e.AddSystem<GraphicsSystem>();
    return g;
}

bool LoadScriptedTaps(Engine& engine, const std::string& file, std::string& error) {
    Input* input = engine.FindSystem<Input>();
    return input && input->script().LoadFile(file, error);
}

}  // namespace sf::app

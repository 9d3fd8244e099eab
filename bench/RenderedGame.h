#pragma once
// The game scene drawn offscreen at the phone's 540x960, for the benchmarks that time
// the game's own frames: a hidden GL context with no vsync, the game engine, and a
// renderer attached before the scene loads, at a chosen level of the list.
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "app/GameEngine.h"
#include "core/PlayerPrefsHelper.h"
#include "flow/GameManager.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"

namespace sf::bench {

struct RenderedGame {
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<app::GameEngine> game;
    std::unique_ptr<Renderer> renderer;

    // Throws std::runtime_error when the game scene does not load.
    explicit RenderedGame(int levelIndex) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        GraphicsContext::TuneHeapForRendering();
        Log::SetEcho(false);
        GraphicsSettings gs;
        gs.visible = false;
        gs.vsync = false;
        context = std::make_unique<GraphicsContext>(gs);
        game = app::CreateGameEngine(app::GameEngineOptions{});
        renderer = std::make_unique<Renderer>();
        Graphics().AttachRenderer(renderer.get());
        if (!Scenes().LoadSceneNow("GameScene")) throw std::runtime_error("cannot open GameScene");
        PlayerPrefsHelper::SetIntPrefsValue(GamePrefsKeys::CurrentLevel, levelIndex);
        FindObjectOfType<GameManager>()->Replay();
    }
    ~RenderedGame() { Graphics().AttachRenderer(nullptr); }
    RenderedGame(const RenderedGame&) = delete;
    RenderedGame& operator=(const RenderedGame&) = delete;
};

}  // namespace sf::bench

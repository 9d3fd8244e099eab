#include "app/Window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/Autoplay.h"
#include "app/DevOverlay.h"
#include "app/GameEngine.h"
#include "app/Headless.h"
#include "app/RunStats.h"
#include "platform/AppFocus.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiRenderer.h"

namespace sf::app {

namespace {

using Clock = std::chrono::steady_clock;

// The last piece of each frame's drawing: Dear ImGui (the interface widgets' draw
// lists and the developer overlay) over the 3D picture, then the screenshot if one is
// due, then the swap. Runs as the last system of the Render phase.
class PresentSystem : public EngineSystem {
public:
    PresentSystem(GraphicsContext& context, Renderer& renderer, DevOverlay& overlay)
        : context_(context), renderer_(renderer), overlay_(overlay), widgets_(context.isEs()) {}

    std::string screenshotPath;
    int screenshotFrame = -1;
    bool screenshotWritten = false;
    double lastFrameMs = 0;
    int drawCalls = 0;  // of the last frame: the scene, the interface and the overlay
    long triangles = 0;

    void Render() override {
        widgets_.Render();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        // Under the offscreen driver no window has mouse focus; read the mouse ourselves.
        int mx, my;
        SDL_GetMouseState(&mx, &my);
        ImGui::GetIO().MousePos = ImVec2(float(mx), float(my));
        ImGui::NewFrame();
        overlay_.Draw(Engine::Get(), &renderer_.stats(), lastFrameMs);
        ImGui::Render();
        ImDrawData* overlayData = ImGui::GetDrawData();
        ImGui_ImplOpenGL3_RenderDrawData(overlayData);
        drawCalls = renderer_.stats().drawCalls + widgets_.drawCalls();
        triangles = renderer_.stats().triangles + widgets_.triangles() + overlayData->TotalIdxCount / 3;
        for (int i = 0; i < overlayData->CmdListsCount; ++i) drawCalls += overlayData->CmdLists[i]->CmdBuffer.Size;
        if (!screenshotPath.empty() && int(Time().frameCount) >= screenshotFrame && !screenshotWritten) {
            context_.WritePng(screenshotPath);
            screenshotWritten = true;
        }
        context_.Present();
    }

private:
    GraphicsContext& context_;
    Renderer& renderer_;
    DevOverlay& overlay_;
    ui::UiRenderer widgets_;  // the game's interface, drawn over the 3D picture
};

void UpdateScreenSize(GraphicsContext& context) {
    PixelSize d = context.drawableSize(), w = context.windowSize();
    Screen().width = d.width;
    Screen().height = d.height;
    Screen().dpiScale = w.width > 0 ? float(d.width) / float(w.width) : 1.f;
}

// Pauses while the window is hidden or has lost focus; true when the loop should end.
struct WindowState {
    bool quit = false;
    bool idle = false;
};

void HandleEvent(const SDL_Event& e, WindowState& state, DevOverlay& overlay, Input* input) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
        case SDL_QUIT: state.quit = true; return;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat) overlay.Toggle();
            if (e.key.keysym.sym == SDLK_ESCAPE && overlay.visible) overlay.Toggle();
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                state.idle = true;
                AppFocus::Raise(false);  // the game pauses itself, as on a phone
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN) {
                state.idle = false;
                AppFocus::Raise(true);
            }
            return;
        default: break;
    }
    // While the overlay has the mouse, the game does not see the clicks.
    if (input && !(overlay.visible && ImGui::GetIO().WantCaptureMouse)) input->HandleEvent(e);
}

}  // namespace

int RunWindow(const Options& o) {
    RunStats stats;
    bool capture = !o.screenshotPath.empty();
    // A capture needs no display: SDL's offscreen driver draws into an EGL pbuffer.
    if (capture && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GraphicsContext::TuneHeapForRendering();

    std::unique_ptr<GraphicsContext> context;
    try {
        GraphicsSettings gs;
        gs.width = o.width;
        gs.height = o.height;
        gs.visible = !capture;
        gs.vsync = !capture;
        context = std::make_unique<GraphicsContext>(gs);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "slowfire: cannot open the game window: %s\n"
                     "With no display, the game runs headless: slowfire --headless --frames 600\n",
                     e.what());
        return 1;
    }

    GameEngineOptions go;
    go.headless = capture;  // a capture makes no sound
    go.seed = o.seed;
    go.inMemoryPrefs = false;
    go.prefsPath = o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath;
    go.assetsRoot = o.assetsRoot;
    auto game = CreateGameEngine(go);
    Engine& engine = *game->engine;
    UpdateScreenSize(*context);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui_ImplSDL2_InitForOpenGL(context->window(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init(context->isEs() ? "#version 300 es" : "#version 330 core");

    int result = 0;
    {
        Renderer renderer;
        Graphics().AttachRenderer(&renderer);
        DevOverlay overlay;
        auto& present = engine.AddSystem<PresentSystem>(*context, renderer, overlay);
        present.screenshotPath = o.screenshotPath;
        present.screenshotFrame = o.frames < 0 ? 60 : o.frames;
        Input* input = engine.FindSystem<Input>();

        std::string scene = o.scene.empty() ? FirstSceneName() : o.scene;
        std::vector<std::string> errors;
        if (scene.empty() || !Scenes().LoadSceneNow(scene, &errors)) {
            std::fprintf(stderr, "slowfire: cannot start scene \"%s\"\n", scene.c_str());
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
            result = 2;
        }
        if (o.autoplay) engine.AddSystem<AutoplayBot>();
        if (result == 0 && !o.tapsPath.empty()) {
            std::string tapError;
            if (!LoadScriptedTaps(engine, o.tapsPath, tapError)) {
                std::fprintf(stderr, "slowfire: %s\n", tapError.c_str());
                result = 2;
            }
        }
        WindowState state;
        auto last = Clock::now();
        while (result == 0 && !state.quit) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) HandleEvent(e, state, overlay, input);
            if (state.idle && !capture) {
                // Nothing runs while the window is away; the clock restarts on return so
                // the game does not jump.
                SDL_WaitEventTimeout(nullptr, 100);
                last = Clock::now();
                continue;
            }
            UpdateScreenSize(*context);
            auto now = Clock::now();
            float dt = capture ? 1.f / 60.f : std::chrono::duration<float>(now - last).count();
            last = now;
            auto start = Clock::now();
            engine.Frame(dt);
            present.lastFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!o.statsPath.empty()) {
                context->Finish();
                double finished = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                stats.AddFrame(present.lastFrameMs, finished, present.drawCalls, present.triangles);
            }
            if (capture && present.screenshotWritten) break;
            int fps = engine.time().targetFrameRate;
            if (!capture && fps > 0) std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
        }
        if (capture && present.screenshotWritten) std::printf("wrote %s\n", o.screenshotPath.c_str());
        if (result == 0 && !o.statsPath.empty()) {
            stats.scene = scene;
            stats.width = o.width;
            stats.height = o.height;
            std::string error;
            if (!stats.Write(o.statsPath, error)) {
                std::fprintf(stderr, "slowfire: %s\n", error.c_str());
                result = 2;
            }
        }
        Graphics().AttachRenderer(nullptr);
        engine.scene().Clear(false);
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    game.reset();
    return result;
}

}  // namespace sf::app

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
#include "app/GameSession.h"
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
    std::string screenshotError;  // why the picture could not be written
    double lastFrameMs = 0;
    // Pictures at moments of a bot run, named from `shotPattern`.
    const AutoplayBot* bot = nullptr;
    std::string shotPattern;
    std::vector<ShotMoment> shots;
    std::vector<bool> shotTaken;
    size_t shotsLeft = 0;
    // The interface and the overlay of the last frame; with timePasses, its time with
    // the GPU finished (the wait for it in waitMs).
    PassStats interface;
    bool timePasses = false;
    double waitMs = 0;

    void Render() override {
        auto start = Clock::now();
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
        interface = {widgets_.drawCalls(), widgets_.triangles() + overlayData->TotalIdxCount / 3, 0};
        for (int i = 0; i < overlayData->CmdListsCount; ++i) interface.drawCalls += overlayData->CmdLists[i]->CmdBuffer.Size;
        if (timePasses) {
            auto issued = Clock::now();
            context_.Finish();
            interface.finishedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            waitMs = std::chrono::duration<double, std::milli>(Clock::now() - issued).count();
        }
        if (!screenshotPath.empty() && int(Time().frameCount) >= screenshotFrame && !screenshotWritten) {
            // The place was proved writable at start-up, but a disk can fill or a folder
            // go in the meantime: the run then ends with the reason, not an abort.
            try {
                context_.WritePng(screenshotPath);
            } catch (const std::exception& e) {
                screenshotError = e.what();
            }
            screenshotWritten = true;
        }
        for (size_t i = 0; bot && i < shots.size(); ++i) {
            if (shotTaken[i] || !ShotDue(shots[i], bot->moment())) continue;
            const std::string path = ShotFileName(shotPattern, shots[i], i);
            context_.WritePng(path);
            std::printf("wrote %s\n", path.c_str());
            shotTaken[i] = true;
            --shotsLeft;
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

// With no display SDL may still open a window through a driver that shows nothing
// (offscreen, dummy), and the game would run unseen until killed. Such a driver is used
// only when asked for by name in SDL_VIDEODRIVER.
bool DisplayMissing(std::string& error) {
    if (std::getenv("SDL_VIDEODRIVER")) return false;
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return false;
    error = "no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
            "Headless runs need none: slowfire --headless --frames 600, or SDL_VIDEODRIVER=offscreen for a window "
            "drawn off screen";
    return true;
}

std::unique_ptr<GraphicsContext> OpenContext(const Options& o, bool capture, std::string& error) {
    try {
        GraphicsSettings gs;
        gs.width = o.width;
        gs.height = o.height;
        gs.visible = !capture;
        gs.vsync = !capture;
        return std::make_unique<GraphicsContext>(gs);
    } catch (const std::exception& e) {
        error = std::string("cannot open the game window: ") + e.what() +
                "\nWith no display, the game runs headless: slowfire --headless --frames 600";
        return nullptr;
    }
}

}  // namespace

int RunWindow(const Options& o) {
    // A bot run with a picture plays in the offscreen window.
    bool capture = o.mode == RunMode::Screenshot || (o.mode == RunMode::Autoplay && !o.screenshotPath.empty());
    RunStats stats;
    // A capture needs no display: SDL's offscreen driver draws into an EGL pbuffer.
    if (capture && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto session = GameSession::Open(o, error);
    if (!session || (!capture && DisplayMissing(error))) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        return 2;
    }
    GraphicsContext::TuneHeapForRendering();
    std::unique_ptr<GraphicsContext> context = OpenContext(o, capture, error);
    if (!context) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        return 2;
    }
    UpdateScreenSize(*context);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui_ImplSDL2_InitForOpenGL(context->window(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init(context->isEs() ? "#version 300 es" : "#version 330 core");

    int result = 0;
    {
        RendererSettings settings;
        settings.timePasses = !o.statsPath.empty();
        Renderer renderer(settings);
        DevOverlay overlay;
        const bool shooting = !o.shotsAt.empty();
        PresentSystem* present = nullptr;
        Input* input = nullptr;
        // The renderer is in place before the first scene loads, so its meshes and
        // materials reach the GPU as they are made.
        auto attach = [&](Engine& engine) {
            Graphics().AttachRenderer(&renderer);
            present = &engine.AddSystem<PresentSystem>(*context, renderer, overlay);
            present->timePasses = settings.timePasses;
            if (!shooting) present->screenshotPath = o.screenshotPath;
            present->screenshotFrame = o.frames < 0 ? 60 : o.frames;
            input = engine.FindSystem<Input>();
        };
        if (!session->Start(error, attach)) {
            std::fprintf(stderr, "slowfire: %s\n", error.c_str());
            result = 2;
        }
        if (result == 0 && o.autoplay) {
            present->bot = &session->engine().AddSystem<AutoplayBot>(BotStyleFrom(o));
            present->shotPattern = o.screenshotPath;
            present->shots = o.shotsAt;
            present->shotTaken.assign(o.shotsAt.size(), false);
            present->shotsLeft = o.shotsAt.size();
        }
        // A run for pictures at moments stops once they are taken, or after --frames
        // (ten minutes of frames by default) with the moments that never came named.
        const long frameCap = o.frames < 0 ? 36000L : long(o.frames);
        WindowState state;
        auto last = Clock::now();
        int framesRun = 0;
        while (result == 0 && !state.quit && (capture || o.frames < 0 || framesRun < o.frames)) {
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
            session->engine().Frame(dt);
            ++framesRun;
            present->lastFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!o.statsPath.empty()) {
                context->Finish();
                double finished = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                // The waits that timed each pass are not the CPU's work.
                double cpu = present->lastFrameMs - renderer.stats().waitMs - present->waitMs;
                stats.AddFrame(cpu, finished, renderer.stats(), present->interface);
            }
            if (capture && !shooting && present->screenshotWritten) break;
            if (shooting && present->shotsLeft == 0) break;
            if (shooting && framesRun >= frameCap) {
                for (size_t i = 0; i < o.shotsAt.size(); ++i)
                    if (!present->shotTaken[i])
                        std::fprintf(stderr, "slowfire: the moment of picture %zu (level %d) did not come in %ld frames\n",
                                     i + 1, o.shotsAt[i].level, frameCap);
                result = 1;
                break;
            }
            int fps = session->engine().time().targetFrameRate;
            if (!capture && fps > 0) std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
        }
        if (present && !present->screenshotError.empty()) {
            std::fprintf(stderr, "slowfire: --screenshot %s\n", present->screenshotError.c_str());
            result = 2;
        } else if (capture && present && present->screenshotWritten) {
            std::printf("wrote %s\n", o.screenshotPath.c_str());
        }
        if (result == 0 && !o.statsPath.empty()) {
            stats.scene = session->sceneName();
            stats.width = o.width;
            stats.height = o.height;
            if (!stats.Write(o.statsPath, error)) {
                std::fprintf(stderr, "slowfire: %s\n", error.c_str());
                result = 2;
            }
        }
        if (present) {
            Graphics().AttachRenderer(nullptr);
            session->engine().scene().Clear(false);
        }
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    session.reset();
    return result;
}

}  // namespace sf::app

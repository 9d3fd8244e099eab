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
        for (int i = 0; i < overlayData->CmdListsCount; ++i)
            interface.drawCalls += overlayData->CmdLists[i]->CmdBuffer.Size;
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
            shotTaken[i] = true;
            --shotsLeft;
            try {
                context_.WritePng(path);
                std::printf("wrote %s\n", path.c_str());
            } catch (const std::exception& e) {
                screenshotError = e.what();
                shotsLeft = 0;  // the run ends with the reason
            }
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
    error =
        "no display to open the game window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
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

// Counts the levels a bot run has built, each attempt once.
struct LevelBuilds {
    int level = -1, attempt = 0, count = 0;
    int Count(const BotMoment& m) {
        if (m.level >= 0 && (m.level != level || m.attempt != attempt)) ++count;
        level = m.level;
        attempt = m.attempt;
        return count;
    }
};

// One window run, as the steps RunWindow takes: open the session and the window, start
// the game (with the bot when asked), run frames until the run is over, then write
// what was asked and close down. Each step that fails says why and sets the exit code.
class WindowRun {
public:
    explicit WindowRun(const Options& o)
            : o_(o),
              // A bot run with a picture plays in the offscreen window.
              capture_(o.mode == RunMode::Screenshot || (o.mode == RunMode::Autoplay && !o.screenshotPath.empty())),
              shooting_(!o.shotsAt.empty()) {}

    bool OpenSessionAndWindow();
    void InitImGui();
    bool StartGame();
    void AttachBot();
    void RunFrames();
    void ReportPicture();
    void WriteStats();
    void CloseGame();
    void ShutdownImGui();
    int result() const { return result_; }

private:
    bool Fail(const std::string& message, int code = 2);
    // One pass of the loop; false when the run is over.
    bool Frame(Clock::time_point& last, int& framesRun);
    bool ShotsDone(int framesRun);

    const Options& o_;
    const bool capture_;
    const bool shooting_;
    int result_ = 0;
    std::string error_;
    RunStats stats_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<Renderer> renderer_;
    DevOverlay overlay_;
    PresentSystem* present_ = nullptr;
    Input* input_ = nullptr;
    WindowState state_;
    LevelBuilds builds_;
};

bool WindowRun::Fail(const std::string& message, int code) {
    std::fprintf(stderr, "slowfire: %s\n", message.c_str());
    result_ = code;
    return false;
}

bool WindowRun::OpenSessionAndWindow() {
    // A capture needs no display: SDL's offscreen driver draws into an EGL pbuffer.
    if (capture_ && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    session_ = GameSession::Open(o_, error_);
    if (!session_ || (!capture_ && DisplayMissing(error_))) return Fail(error_);
    GraphicsContext::TuneHeapForRendering();
    context_ = OpenContext(o_, capture_, error_);
    if (!context_) return Fail(error_);
    UpdateScreenSize(*context_);
    return true;
}

void WindowRun::InitImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui_ImplSDL2_InitForOpenGL(context_->window(), SDL_GL_GetCurrentContext());
    ImGui_ImplOpenGL3_Init(context_->isEs() ? "#version 300 es" : "#version 330 core");
}

// The renderer is in place before the first scene loads, so its meshes and materials
// reach the GPU as they are made.
bool WindowRun::StartGame() {
    RendererSettings settings;
    settings.timePasses = !o_.statsPath.empty();
    renderer_ = std::make_unique<Renderer>(settings);
    auto attach = [&](Engine& engine) {
        Graphics().AttachRenderer(renderer_.get());
        present_ = &engine.AddSystem<PresentSystem>(*context_, *renderer_, overlay_);
        present_->timePasses = settings.timePasses;
        if (!shooting_) present_->screenshotPath = o_.screenshotPath;
        present_->screenshotFrame = o_.frames < 0 ? 60 : o_.frames;
        input_ = engine.FindSystem<Input>();
    };
    if (!session_->Start(error_, attach)) return Fail(error_);
    return true;
}

void WindowRun::AttachBot() {
    if (!o_.autoplay) return;
    present_->bot = &session_->engine().AddSystem<AutoplayBot>(BotStyleFrom(o_));
    present_->shotPattern = o_.screenshotPath;
    present_->shots = o_.shotsAt;
    present_->shotTaken.assign(o_.shotsAt.size(), false);
    present_->shotsLeft = o_.shotsAt.size();
}

void WindowRun::RunFrames() {
    auto last = Clock::now();
    int framesRun = 0;
    while (result_ == 0 && !state_.quit && (capture_ || o_.frames < 0 || framesRun < o_.frames))
        if (!Frame(last, framesRun)) break;
}

bool WindowRun::Frame(Clock::time_point& last, int& framesRun) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, state_, overlay_, input_);
    if (state_.idle && !capture_) {
        // Nothing runs while the window is away; the clock restarts on return so the
        // game does not jump.
        SDL_WaitEventTimeout(nullptr, 100);
        last = Clock::now();
        return true;
    }
    UpdateScreenSize(*context_);
    auto now = Clock::now();
    float dt = capture_ ? 1.f / 60.f : std::chrono::duration<float>(now - last).count();
    last = now;
    auto start = Clock::now();
    session_->engine().Frame(dt);
    ++framesRun;
    present_->lastFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!o_.statsPath.empty()) {
        context_->Finish();
        double finished = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // The waits that timed each pass are not the CPU's work.
        double cpu = present_->lastFrameMs - renderer_->stats().waitMs - present_->waitMs;
        stats_.AddFrame(cpu, finished, renderer_->stats(), present_->interface);
    }
    if (capture_ && !shooting_ && present_->screenshotWritten) return false;
    if (ShotsDone(framesRun)) return false;
    int fps = session_->engine().time().targetFrameRate;
    if (!capture_ && fps > 0) std::this_thread::sleep_until(now + std::chrono::microseconds(1000000 / fps));
    return true;
}

// A run for pictures at moments stops once they are taken, or after --frames (ten
// minutes of frames by default) with the moments that never came named.
bool WindowRun::ShotsDone(int framesRun) {
    if (!shooting_) return false;
    if (present_->shotsLeft == 0) return true;
    const long frameCap = o_.frames < 0 ? 36000L : long(o_.frames);
    // The run's levels are over when the bot builds one more than --levels.
    const bool levelsOver = present_->bot && builds_.Count(present_->bot->moment()) > o_.levels;
    if (framesRun < frameCap && !levelsOver) return false;
    const std::string within =
        levelsOver ? "the run's " + std::to_string(o_.levels) + " levels" : std::to_string(frameCap) + " frames";
    for (size_t i = 0; i < o_.shotsAt.size(); ++i)
        if (!present_->shotTaken[i])
            std::fprintf(stderr, "slowfire: the moment of picture %zu (level %d) did not come in %s\n", i + 1,
                         o_.shotsAt[i].level, within.c_str());
    result_ = 1;
    return true;
}

void WindowRun::ReportPicture() {
    if (present_ && !present_->screenshotError.empty())
        Fail("--screenshot " + present_->screenshotError);
    else if (capture_ && present_ && present_->screenshotWritten)
        std::printf("wrote %s\n", o_.screenshotPath.c_str());
}

void WindowRun::WriteStats() {
    if (result_ != 0 || o_.statsPath.empty()) return;
    stats_.scene = session_->sceneName();
    stats_.width = o_.width;
    stats_.height = o_.height;
    if (!stats_.Write(o_.statsPath, error_)) Fail(error_);
}

// The scene goes while the renderer it drew with is still there.
void WindowRun::CloseGame() {
    if (present_) {
        Graphics().AttachRenderer(nullptr);
        session_->engine().scene().Clear(false);
    }
    renderer_.reset();
}

void WindowRun::ShutdownImGui() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    session_.reset();
}

}  // namespace

int RunWindow(const Options& o) {
    WindowRun run(o);
    if (!run.OpenSessionAndWindow()) return run.result();
    run.InitImGui();
    if (run.StartGame()) {
        run.AttachBot();
        run.RunFrames();
    }
    run.ReportPicture();
    run.WriteStats();
    run.CloseGame();
    run.ShutdownImGui();
    return run.result();
}

}  // namespace sf::app

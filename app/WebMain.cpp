// slowfire in the browser: the same game as the window, in a page's canvas through
// WebGL 2, with touch, sound on WebAudio and the saves in the browser's IndexedDB
// (mounted at /saves by web/pre.js). The browser owns the frame loop: main() sets up
// the game and returns, and the page calls Frame() once per display refresh.
//
// The address picks the run (web/pre.js turns it into the command line): ?scene=NAME,
// ?seed=S, and ?autoplay=1&levels=N, where the bot plays in the page at a fixed 1/60 s
// a frame (the same run as a headless one with that seed) and prints its report to
// the console as one line starting "slowfire autoplay report ".
//
// The page's test reads the game through two calls, slowfire_state() and
// slowfire_widget(path), both JSON (web/shell/page.js wraps them as window.slowfire).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameEngine.h"
#include "app/GameSession.h"
#include "app/Headless.h"
#include "core/GameConstants.h"
#include "core/PlayerPrefsHelper.h"
#include "flow/GameManager.h"
#include "flow/LevelController.h"
#include "flow/LevelStatistic.h"
#include "flow/LevelsManager.h"
#include "platform/AppFocus.h"
#include "platform/Assets.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"
#include "platform/input/Input.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRenderer.h"
#include "player/Player.h"

namespace sf::app {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kSavesPath = "/saves/prefs.sqlite";

// The page's choice of drawing pixels per CSS pixel (web/shell/page.js: the device's
// ratio, capped so a phone keeps its frame rate).
// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(double, PagePixelRatio, (), {
    return (typeof Module.slowfirePixelRatio === "function") ? Module.slowfirePixelRatio() : 1;
});

EM_JS(void, PageStarted, (), {
    if (typeof Module.slowfireStarted === "function") Module.slowfireStarted();
});

EM_JS(void, PageFailed, (const char* message), {
    if (typeof Module.slowfireFailed === "function") Module.slowfireFailed(UTF8ToString(message));
});
// clang-format on

// The interface over the 3D picture, the last system of the Render phase. The browser
// shows the canvas when the frame callback returns.
class WebPresentSystem : public EngineSystem {
public:
    explicit WebPresentSystem(GraphicsContext& context) : context_(context), widgets_(context.isEs()) {}
    void Render() override {
        widgets_.Render();
        context_.Present();
    }

private:
    GraphicsContext& context_;
    ui::UiRenderer widgets_;
};

// Everything the frame callback uses. It lives in static storage: once the browser
// owns the loop, main()'s stack is gone.
struct WebGame {
    Options options;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<GameSession> session;  // the one start-up path, as on the desktop
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<AutoplaySession> autoplay;
    Input* input = nullptr;
    bool reported = false;        // the autoplay report is out
    std::vector<double> frameMs;  // autoplay: each frame's time in the game, drawing included
    bool hidden = false;
    bool covered = false;    // the page's "turn your phone upright" cover is up
    double lastFrameMs = 0;  // when the last game frame ran
    double nextDueMs = 0;    // when the next game frame is due
    // Frames per second over the last whole second.
    double fpsWindowStart = 0;
    int fpsFrames = 0;
    double fps = 0;
    std::string stateText;  // what slowfire_state() last returned
};

WebGame& Web() {
    static WebGame game;
    return game;
}

// The canvas's drawing buffer follows its CSS size (the page fits that to the visual
// viewport inside the safe area) times the page's pixel ratio.
void FitCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = std::clamp(PagePixelRatio(), 0.25, 4.0);
    int width = std::max(1, int(std::lround(cssWidth * ratio)));
    int height = std::max(1, int(std::lround(cssHeight * ratio)));
    int current[2] = {0, 0};
    emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
    if (current[0] != width || current[1] != height) emscripten_set_canvas_element_size(kCanvas, width, height);
    Screen().width = width;
    Screen().height = height;
    Screen().dpiScale = float(ratio);
}

// A hidden tab (another app, the lock screen) or the sideways cover is a phone taking
// the game's attention: no frame runs and the game pauses itself. The frame clock
// restarts on return so nothing jumps.
void SetAway(bool hidden, bool covered) {
    WebGame& g = Web();
    const bool wasAway = g.hidden || g.covered;
    g.hidden = hidden;
    g.covered = covered;
    const bool away = hidden || covered;
    if (!g.session || away == wasAway) return;
    AppFocus::Raise(!away);
    if (!away) g.lastFrameMs = g.nextDueMs = emscripten_get_now();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    SetAway(e->hidden != 0, Web().covered);
    return EM_FALSE;
}

void PrintAutoplayReport(WebGame& g) {
    const auto& attempts = g.autoplay->attempts();
    std::string report =
        AutoplayReportJson(attempts, FrameTimes::From(g.frameMs), Log::Count("Error in "), g.options.seed);
    std::printf("slowfire autoplay report %s\n", nlohmann::json::parse(report).dump().c_str());
    g.reported = true;
}

void Frame() {
    WebGame& g = Web();
    if (!g.session || g.hidden || g.covered) return;
    Engine& engine = g.session->engine();
    const double now = emscripten_get_now();
    // The display refresh calls at its own rate (120 Hz on some phones); the game runs
    // at its target rate. A call up to a quarter frame early still counts, since
    // refreshes jitter; a slow device runs every call without catching up in bursts.
    const int target = engine.time().targetFrameRate;
    if (target > 0) {
        const double period = 1000.0 / target;
        if (now < g.nextDueMs - period * 0.25) return;
        g.nextDueMs = std::max(g.nextDueMs + period, now - period * 0.5);
    }
    float dt = g.autoplay ? 1.f / 60.f : float(std::clamp((now - g.lastFrameMs) / 1000.0, 0.0, 0.25));
    g.lastFrameMs = now;

    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type != SDL_WINDOWEVENT && e.type != SDL_QUIT && g.input) g.input->HandleEvent(e);
    FitCanvas();
    const double start = emscripten_get_now();
    engine.Frame(dt);
    if (g.autoplay && !g.reported) g.frameMs.push_back(emscripten_get_now() - start);

    if (g.autoplay) {
        g.autoplay->AfterFrame();
        if (!g.reported && int(g.autoplay->attempts().size()) >= g.options.levels) PrintAutoplayReport(g);
    }
    ++g.fpsFrames;
    if (now - g.fpsWindowStart >= 1000.0) {
        g.fps = g.fpsFrames * 1000.0 / (now - g.fpsWindowStart);
        g.fpsFrames = 0;
        g.fpsWindowStart = now;
    }
}

// Builds the game; false with the reason when it cannot start.
bool Start(WebGame& g, std::string& error) {
    AssetDatabase::SetRoot("/assets");
    try {
        GraphicsSettings gs;
        gs.width = g.options.width;
        gs.height = g.options.height;
        // The page sizes the canvas (FitCanvas); SDL must not resize it on its own.
        gs.resizable = false;
        gs.vsync = true;
        g.context = std::make_unique<GraphicsContext>(gs);
    } catch (const std::exception& e) {
        error = std::string("cannot draw in this browser (WebGL 2 is needed): ") + e.what();
        return false;
    }
    FitCanvas();
    // The engine is made at the canvas's size, in drawing pixels.
    g.options.width = Screen().width;
    g.options.height = Screen().height;
    const GameSession::PageSettings page{kSavesPath};
    g.session = GameSession::Open(g.options, error, &page);
    if (!g.session) return false;
    // Making the engine resets the screen's size: the canvas gives it again.
    auto attach = [&](Engine& engine) {
        FitCanvas();
        g.renderer = std::make_unique<Renderer>();
        Graphics().AttachRenderer(g.renderer.get());
        engine.AddSystem<WebPresentSystem>(*g.context);
        g.input = engine.FindSystem<Input>();
    };
    if (!g.session->Start(error, attach)) return false;
    Engine& engine = g.session->engine();
    if (g.options.autoplay) g.autoplay = std::make_unique<AutoplaySession>(engine);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    g.lastFrameMs = g.nextDueMs = g.fpsWindowStart = emscripten_get_now();
    return true;
}

GameObject* FindByPath(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (auto& o : Web().session->engine().scene().objects()) {
        if (o->transform().parent() || o->name != rootName) continue;
        if (slash == std::string::npos) return o.get();
        if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace

}  // namespace sf::app

// What the page's test reads: the active scene, the frame rate, the level's kills,
// the health count, the level's list index, the purse, and where on the canvas
// (drawing pixels, y up) the aimed-at enemy is.
extern "C" EMSCRIPTEN_KEEPALIVE const char* slowfire_state() {
    using namespace sf;
    app::WebGame& g = app::Web();
    nlohmann::json s = {{"ready", bool(g.session)}};
    if (g.session) {
        s["scene"] = Scenes().ActiveSceneName();
        s["frame"] = Time().frameCount;
        s["fps"] = g.fps;
        s["width"] = Screen().width;
        s["height"] = Screen().height;
        s["pixelRatio"] = Screen().dpiScale;
        s["timeScale"] = Time().timeScale;
        s["focus"] = AppFocus::HasFocus();
        s["purse"] = PlayerPrefsHelper::GetIntPrefsValue(GamePrefsKeys::TotalGameMoney, 0);
        s["pulses"] = Haptics::PulseCount();
        s["target"] = nullptr;
        if (auto* gm = FindObjectOfType<GameManager>()) {
            LevelController* level = gm->LevelsManager() ? gm->LevelsManager()->BuiltLevel() : nullptr;
            if (level && level->LevelStatistic()) s["kills"] = level->LevelStatistic()->Kills;
            s["health"] = gm->healthNum;
            if (gm->LevelsManager()) s["level"] = gm->LevelsManager()->CurrentLevel();
            Player* player = gm->Player();
            GameObject* target = player ? player->LookTarget() : nullptr;
            Camera* camera = Camera::main();
            if (target && camera && target->layer == Layers::Target && target->activeInHierarchy()) {
                Vec3 p = camera->WorldToScreenPoint(target->transform().position());
                if (p.z > 0) s["target"] = {p.x, p.y};
            }
        }
        if (g.autoplay) s["autoplayAttempts"] = g.autoplay->attempts().size();
    }
    g.stateText = s.dump();
    return g.stateText.c_str();
}

// The page's sideways cover went up (1) or down (0).
extern "C" EMSCRIPTEN_KEEPALIVE void slowfire_set_covered(int covered) {
    sf::app::SetAway(sf::app::Web().hidden, covered != 0);
}

// The middle of the widget at `path` ("Canvas/Accept") in drawing pixels, y up; null
// when the scene has no such widget.
extern "C" EMSCRIPTEN_KEEPALIVE const char* slowfire_widget(const char* path) {
    using namespace sf;
    app::WebGame& g = app::Web();
    nlohmann::json out = nullptr;
    if (g.session && path) {
        GameObject* o = app::FindByPath(path);
        auto* rect = o ? o->GetComponent<ui::RectTransform>() : nullptr;
        if (rect && o->activeInHierarchy()) {
            Vec2 c = rect->screenRect().center();
            out = {c.x, c.y};
        }
    }
    g.stateText = out.dump();
    return g.stateText.c_str();
}

int main(int argc, char** argv) {
    using namespace sf::app;
    WebGame& g = Web();
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), g.options, error)) {
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        PageFailed(error.c_str());
        return 2;
    }
    // The loop is in place before the GL context asks for its swap timing.
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    if (!Start(g, error)) {
        emscripten_cancel_main_loop();
        std::fprintf(stderr, "slowfire: %s\n", error.c_str());
        PageFailed(error.c_str());
        return 1;
    }
    PageStarted();
    return 0;
}

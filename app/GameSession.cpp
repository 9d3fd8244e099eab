#include "app/GameSession.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/Autoplay.h"
#include "app/Headless.h"
#include "app/Validate.h"
#include "core/PlayerPrefsHelper.h"
#include "core/SaveKeys.h"
#include "flow/ConfigsInstaller.h"
#include "platform/Assets.h"
#include "platform/BuildList.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "player/Player.h"

namespace sf::app {

namespace {

namespace fs = std::filesystem;

// The test hook of the kill test: SLOWFIRE_STOP_AT_WRITE=N stops the process with
// SIGKILL right after the store's Nth write of the run, KEY:N after the Nth write of
// KEY, inside the transaction of the event that made it.
constexpr const char* kStopHookVariable = "SLOWFIRE_STOP_AT_WRITE";

bool ParseStopHook(const std::string& text, std::string& key, long long& count) {
    size_t colon = text.rfind(':');
    std::string number = colon == std::string::npos ? text : text.substr(colon + 1);
    key = colon == std::string::npos ? "" : text.substr(0, colon);
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
    return ec == std::errc() && end == number.data() + number.size() && count >= 1;
}

// The kill test's aim at a beaten boss: SLOWFIRE_STOP_AFTER_BOSS=N stops the process
// with SIGKILL N frames after the frame in which the boss fell (0: that frame), so a
// kill can land anywhere from the finale through the portal to the weapon menu.
constexpr const char* kBossHookVariable = "SLOWFIRE_STOP_AFTER_BOSS";

class StopAfterBoss : public EngineSystem {
public:
    explicit StopAfterBoss(long long frames) : frames_(frames) {}
    void AfterLateUpdate() override {
        if (!fallen_) {
            Player* player = FindObjectOfType<Player>();
            fallen_ = player && player->CircleRun() && player->InAnimation() && !player->BossObject();
            if (!fallen_) return;
        }
        if (seen_++ < frames_) return;
        Log::Write("stopping " + std::to_string(frames_) + " frames after the boss fell (" + kBossHookVariable + ")");
        raise(SIGKILL);
    }

private:
    long long frames_;
    long long seen_ = 0;
    bool fallen_ = false;
};

}  // namespace

// [SECTION] Checks of what the command line names

bool GameSession::CheckAssetsFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    const std::string named = "--assets " + CutForMessage(folder) + ": ";
    if (!fs::exists(status))
        error = named + "no such folder";
    else if (!fs::is_directory(status))
        error = named + "is a file, not a folder";
    else if (access(folder.c_str(), R_OK | X_OK) != 0)
        error = named + "cannot be read (" + std::strerror(errno) + ")";
    else if (!fs::is_regular_file(fs::path(folder) / BuildList::kDefaultPath, ec))
        error = named + "not a content folder (it has no " + BuildList::kDefaultPath + ")";
    else
        return true;
    return false;
}

bool GameSession::CheckReadableFile(const char* option, const std::string& file, std::string& error) {
    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    std::string named = std::string(option) + " " + CutForMessage(file) + ": ";
    if (!fs::exists(status))
        error = named + "no such file";
    else if (fs::is_directory(status))
        error = named + "is a folder, not a file";
    else if (access(file.c_str(), R_OK) != 0)
        error = named + "cannot be read (" + std::strerror(errno) + ")";
    else
        return true;
    return false;
}

// Opening the file for appending proves the place without touching what is there; a
// file made only to prove it is removed again.
bool GameSession::CheckWritableFile(const char* option, const std::string& file, std::string& error) {
    std::error_code ec;
    std::string named = std::string(option) + " " + CutForMessage(file) + ": ";
    if (fs::is_directory(file, ec)) {
        error = named + "is a folder, not a file";
        return false;
    }
    const bool existed = fs::exists(file, ec);
    FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) {
        error = named + "cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    std::fclose(f);
    if (!existed) fs::remove(file, ec);
    return true;
}

// [SECTION] Opening

std::unique_ptr<GameSession> GameSession::Open(const Options& o, std::string& error, const PageSettings* page) {
    std::unique_ptr<GameSession> session(new GameSession(o, page));
    session->errorsAtOpen_ = Engine::HandlerErrorCount();
    if (!o.assetsRoot.empty() && !CheckAssetsFolder(o.assetsRoot, error)) return nullptr;
    if (!o.tapsPath.empty() && !CheckReadableFile("--taps", o.tapsPath, error)) return nullptr;
    if (!o.screenshotPath.empty() && !CheckWritableFile("--screenshot", o.screenshotPath, error)) return nullptr;
    if (!o.reportPath.empty() && !CheckWritableFile("--report", o.reportPath, error)) return nullptr;
    if (!session->OpenPrefs(error) || !session->InstallStopHook(error) || !session->InstallBossHook(error))
        return nullptr;
    return session;
}

// A bot's run must not touch the player's saves: a file of its own, or memory. A file
// the user named must be usable; the default one may fall back to memory.
bool GameSession::OpenPrefs(std::string& error) {
    if (page_) {
        prefs_ = PrefsStore::Open(pageSaves_);
        return true;
    }
    if (options_.prefsPath.empty()) {
        prefs_ = options_.mode == RunMode::Autoplay ? PrefsStore::OpenInMemory() : PrefsStore::Open(DefaultPrefsPath());
        return true;
    }
    std::string why;
    prefs_ = PrefsStore::OpenNamed(options_.prefsPath, why);
    if (!prefs_) error = "--prefs " + CutForMessage(options_.prefsPath) + ": cannot keep the saves there: " + why;
    return prefs_ != nullptr;
}

bool GameSession::InstallStopHook(std::string& error) {
    const char* hook = std::getenv(kStopHookVariable);
    if (!hook || !*hook) return true;
    std::string key;
    long long count = 0;
    if (!ParseStopHook(hook, key, count)) {
        error = std::string(kStopHookVariable) + "=" + CutForMessage(hook) + ": expected N or KEY:N with N from 1 up";
        return false;
    }
    if (!key.empty() && !SaveKeys::FindText(key)) {
        error = std::string(kStopHookVariable) + ": \"" + CutForMessage(key) + "\" is not a key the game stores";
        return false;
    }
    prefs_->SetWriteObserver([key, count, seen = 0LL](const std::string& written) mutable {
        if (!key.empty() && written != key) return;
        if (++seen < count) return;
        Log::Write("stopping at write " + std::to_string(count) + (key.empty() ? "" : " of \"" + key + "\"") + " (" +
                   kStopHookVariable + ")");
        raise(SIGKILL);
    });
    return true;
}

bool GameSession::InstallBossHook(std::string& error) {
    const char* boss = std::getenv(kBossHookVariable);
    if (!boss || !*boss) return true;
    const std::string text = boss;
    long long frames = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), frames);
    if (ec != std::errc() || end != text.data() + text.size() || frames < 0) {
        error = std::string(kBossHookVariable) + "=" + CutForMessage(text) + ": expected a frame count from 0 up";
        return false;
    }
    stopAfterBoss_ = frames;
    return true;
}

// [SECTION] Starting

bool GameSession::Start(std::string& error, const std::function<void(Engine&)>& beforeScene) {
    GameEngineOptions go;
    // Only the window and the page play sound; a capture or a headless run makes none.
    go.headless = !page_ && options_.mode != RunMode::Window;
    go.seed = options_.seed;
    go.assetsRoot = options_.assetsRoot;
    go.width = options_.width;
    go.height = options_.height;
    game_ = CreateGameEngine(go, std::move(prefs_));
    if (!CheckContentAtStart(error)) return false;
    if (stopAfterBoss_ >= 0) engine().AddSystem<StopAfterBoss>(stopAfterBoss_);
    if (beforeScene) beforeScene(engine());
    if (options_.startLevel >= 0 && !StartAtLevel(options_.startLevel, error)) {
        error = "--start-level: " + error;
        return false;
    }
    if (!CheckShotLevels(error)) return false;

    scene_ = !options_.scene.empty()              ? options_.scene
             : options_.mode == RunMode::Autoplay ? "GameScene"
                                                  : FirstSceneName();
    if (scene_.empty()) {
        error = "no scene to start: " + AssetDatabase::DisplayPath(BuildList::kDefaultPath) + " lists none";
        return false;
    }
    // A name the list lacks is the option's mistake, said with the name cut to size.
    if (const BuildList* builds = Scenes().Builds(); builds && !options_.scene.empty() && !builds->FindByName(scene_)) {
        error = "--scene " + CutForMessage(scene_) + ": not in " + AssetDatabase::DisplayPath(BuildList::kDefaultPath) +
                " (" + builds->Summary() + ")";
        return false;
    }
    std::vector<std::string> errors;
    if (!Scenes().LoadSceneNow(scene_, &errors)) {
        error = "cannot start scene \"" + CutForMessage(scene_) + "\"";
        for (auto& e : errors) error += "\n" + e;
        return false;
    }
    if (!options_.tapsPath.empty() && !LoadScriptedTaps(engine(), options_.tapsPath, error)) return false;
    return true;
}

// A picture of a level the run never plays would keep the run going to its frame cap
// for nothing. The bot plays --levels attempts from the stored level on; at best
// (every level won) those are the next --levels levels of the list, wrapping round.
bool GameSession::CheckShotLevels(std::string& error) {
    if (options_.shotsAt.empty()) return true;
    ContentErrors errors;
    auto settings = AssetDatabase::Load<ConfigsInstaller>("config/game_settings.json", errors);
    if (!settings) {
        error = "the game's content does not load:\n" + ToLines(errors);
        return false;
    }
    const int count = int(settings->gameSetting.levelList.size());
    const int start = PlayerPrefsHelper::ReadInt(GamePrefsKeys::CurrentLevel);
    for (size_t i = 0; i < options_.shotsAt.size(); ++i) {
        const int level = options_.shotsAt[i].level;
        const bool reached = level >= 0 && level < count && ((level - start % count) + count) % count < options_.levels;
        if (reached) continue;
        error = "--shots-at: picture " + std::to_string(i + 1) + " is of level " + std::to_string(level) +
                ", which a run of " + std::to_string(options_.levels) + " level" + (options_.levels == 1 ? "" : "s") +
                " from level " + std::to_string(start) + " of " + std::to_string(count) + " never reaches";
        return false;
    }
    return true;
}

long long GameSession::HandlerErrors() const { return Engine::HandlerErrorCount() - errorsAtOpen_; }

GameSession::~GameSession() = default;

}  // namespace sf::app

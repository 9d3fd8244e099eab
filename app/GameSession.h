#pragma once
// The one start-up path of every run, window, headless or autoplay alike:
//   1. check what the command line names before anything runs (the content folder,
//      the save file, the picture and report paths, the tap file);
//   2. open the save (a --prefs the store cannot use is refused, the user's default
//      save falls back to memory as the store does by itself);
//   3. build the engine, start the first scene and feed the scripted taps.
// Each failure is one message naming the option and what is wrong with it; the
// program prints it and exits with 2. A window run opens its window between Open and
// Start, so a run that cannot start never flashes one.
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameEngine.h"

namespace sf::app {

class GameSession {
public:
    // What differs in the browser's page: it draws and sounds in every mode, its bot
    // run included, and its saves are the one file the page keeps, opened like the
    // user's default save (one the store cannot use falls back to memory).
    struct PageSettings {
        std::string savesPath;
    };

    // Steps 1 and 2; nullptr with `error` set when the options cannot be used.
    static std::unique_ptr<GameSession> Open(const Options& options, std::string& error,
                                             const PageSettings* page = nullptr);
    // Step 3; false with `error` set when the scene or the taps cannot start.
    // `beforeScene` adds what the run needs in the engine before its first scene loads
    // (the window's renderer).
    bool Start(std::string& error, const std::function<void(Engine&)>& beforeScene = {});

    Engine& engine() { return *game_->engine; }
    GameEngine& game() { return *game_; }
    const std::string& sceneName() const { return scene_; }
    // Handler errors since the session opened, the first scene's load included.
    long long HandlerErrors() const;
    long long HandlerErrorsAtOpen() const { return errorsAtOpen_; }

    ~GameSession();

    // The checks of step 1, for --validate and tests as well.
    static bool CheckAssetsFolder(const std::string& folder, std::string& error);
    static bool CheckReadableFile(const char* option, const std::string& file, std::string& error);
    static bool CheckWritableFile(const char* option, const std::string& file, std::string& error);

private:
    GameSession(const Options& options, const PageSettings* page) : options_(options), page_(page != nullptr) {
        if (page) pageSaves_ = page->savesPath;
    }
    bool OpenPrefs(std::string& error);
    bool InstallStopHook(std::string& error);
    bool InstallBossHook(std::string& error);
    bool CheckShotLevels(std::string& error);

    Options options_;
    bool page_ = false;                  // started by the browser's page
    std::string pageSaves_;              // the page's save file
    std::unique_ptr<PrefsStore> prefs_;  // until Start hands it to the engine
    std::unique_ptr<GameEngine> game_;
    std::string scene_;
    long long errorsAtOpen_ = 0;
    long long stopAfterBoss_ = -1;  // the kill test's frames after a boss falls; -1: none
};

}  // namespace sf::app

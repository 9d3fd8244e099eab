#pragma once
// Builds the engine the game runs on, with every service in place, the same way for
// the window, headless runs and scenario tests: the only differences are whether a GL
// renderer and a sound device are attached.
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace sf::app {

struct GameEngineOptions {
    bool headless = true;
    unsigned seed = 1;
    std::string prefsPath;  // empty: in memory (tests); the app passes the real path
    bool inMemoryPrefs = true;
    std::string assetsRoot;  // empty: the source tree's assets/
    int width = 540;
    int height = 960;
};

// The engine and what it owns beyond the engine itself (the preference store).
struct GameEngine {
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<Engine> engine;
    ~GameEngine();
};

std::unique_ptr<GameEngine> CreateGameEngine(const GameEngineOptions& options);
// The same with a store already open (the app opens it first, to refuse a --prefs it
// cannot use before anything starts); the options' prefs fields are not used.
std::unique_ptr<GameEngine> CreateGameEngine(const GameEngineOptions& options, std::unique_ptr<PrefsStore> prefs);

// Loads scripted taps (JSON: [{"frame": 30, "x": 270, "y": 480}]) into the engine's
// input; false with the reason when the file is wrong.
bool LoadScriptedTaps(Engine& engine, const std::string& file, std::string& error);

}  // namespace sf::app

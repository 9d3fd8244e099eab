// `--validate` and the game refuse the same content. Each case breaks one file of a
// copy of the shipped content; the validator must name the file, the JSON path and
// the rule or mistake, and the game must refuse to start with it. The untouched copy
// passes the validator and plays.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/GameEngine.h"
#include "app/GameSession.h"
#include "app/Headless.h"
#include "app/Validate.h"
#include "platform/BuildList.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/TempFolder.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// 10,000 objects, each the only child of the one before.
std::string NestedChildren(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "L", "children": [)";
    text += R"({"name": "L"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Case {
    std::string file;     // the file broken, under assets/
    std::string pointer;  // where the change goes; empty: `value` is the whole new text
    std::string value;    // JSON put there; empty: the member is removed
    std::string shown;    // the file the validator must name
    std::string path;     // the JSON path it must name
    std::string says;     // the rule, or a fragment of the message
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"materials/wood_dark.json", "", R"({"color": [1e400, 0, 0, 1]})", "assets/materials/wood_dark.json",
         "/color/0", "number overflow"},
        {"levels/level1.json", "", NestedChildren(10000), "assets/levels/level1.json", Repeat("/children/0", 50),
         "nested deeper than 100 levels"},
        {"levels/level1.json", "/layer", "32", "assets/levels/level1.json", "/layer", "a layer number 0..31"},
        {"levels/level1.json", "/children/0/position", "[0, 1e39, 0]", "assets/levels/level1.json",
         "/children/0/position", "expected [x, y, z]"},
        {"config/game_settings.json", "/gameSetting/bossLevelCount", "0", "assets/config/game_settings.json",
         "/gameSetting/bossLevelCount", "a boss cycle has levels"},
        {"config/game_settings.json", "/gameSetting/_winCoefficients/_killsCoefficient", "-1",
         "assets/config/game_settings.json", "/gameSetting/_winCoefficients/_killsCoefficient",
         "money coefficients are not negative"},
        {"config/game_settings.json", "/gameSetting/levelList", "[]", "assets/config/game_settings.json",
         "/gameSetting/levelList", "the level list has levels"},
        {"config/game_settings.json", "/gameSetting", "", "assets/config/game_settings.json", "/gameSetting",
         "the configuration has its settings"},
        {"levels/level1.json", "/components", "[]", "assets/config/game_settings.json", "/gameSetting/levelList/0",
         "each level root has a LevelController"},
        {"levels/level1.json", "/components/0/startPoint", "null", "assets/levels/level1.json",
         "/components/0/startPoint", "a level has a start point and an end point"},
        {"levels/level1.json", "/children/-", R"({"name": "Impostor", "tag": "Enemy"})",
         "assets/config/game_settings.json", "/gameSetting/levelList/0", "tagged persons in a level are persons"},
        {"scenes/game.json", "/objects", "[]", "assets/scenes/game.json", "/objects", "a scene has objects"},
        {"scenes/game.json", "/objects/1/components/0/marketingManager", "null", "assets/scenes/game.json",
         "/objects/1/components/0/marketingManager", "the game controller has its marketing hook"},
        {"build.json", "/scenes", "[]", "assets/build.json", "/scenes", "a build list has scenes"},
        {"templates/persons/hostage.json", "/children/1/tag", R"("Untagged")", "assets/templates/persons/hostage.json",
         "/children/1/components/3", "a hit box is tagged HitBox"},
    };
    return cases;
}

// Some error names the file, the JSON path, and the rule or a fragment of the message.
bool Names(const ContentErrors& errors, const std::string& file, const std::string& path, const std::string& says) {
    for (auto& e : errors)
        if (e.file == file && e.path == path && (e.rule == says || e.message.find(says) != std::string::npos))
            return true;
    return false;
}

class ValidateAndPlay : public ::testing::Test {
protected:
    // A copy of the shipped content to break.
    void SetUp() override {
        fs::copy(std::string(SLOWFIRE_SOURCE_DIR) + "/assets", dir.Path(), fs::copy_options::recursive);
    }
    void TearDown() override { AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets"); }

    void Break(const Case& c) {
        const fs::path file = dir / c.file;
        if (c.pointer.empty()) return test::WriteBytes(file, c.value);
        json doc = json::parse(test::ReadBytes(file));
        json::json_pointer at(c.pointer);
        if (c.value.empty())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = json::parse(c.value);
        test::WriteBytes(file, doc.dump(1));
    }

    ContentErrors Validate() {
        AssetDatabase::SetRoot(dir.Path().string());
        Engine engine;
        return app::ValidateContent();
    }

    // Starts the game as a headless run does; then plays `frames` frames.
    struct Run {
        bool started = false;
        int handlerErrors = 0;
    };
    Run Play(int frames) {
        app::GameEngineOptions go;
        go.assetsRoot = dir.Path().string();
        auto game = app::CreateGameEngine(go);
        // Every scene of the build list must start; the game scene then plays.
        Run run;
        BuildList builds;
        ContentErrors errors;
        run.started = builds.Load(BuildList::kDefaultPath, errors) && !builds.scenes().empty();
        for (const BuildScene& s : builds.scenes()) run.started = run.started && Scenes().LoadSceneNow(s.name);
        run.started = run.started && Scenes().LoadSceneNow("GameScene");
        if (!run.started) return run;
        Log::Clear();
        game->engine->Step(frames);
        run.handlerErrors = Log::Count("Error in ");
        return run;
    }

    test::TempFolder dir;
};

TEST_F(ValidateAndPlay, TheShippedContentPassesAndPlays) {
    for (auto& e : Validate()) ADD_FAILURE() << e.ToString();
    Run run = Play(600);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.handlerErrors, 0);
}

TEST_F(ValidateAndPlay, EachBrokenFileFailsBothNamingFilePathAndRule) {
    const fs::path shipped = std::string(SLOWFIRE_SOURCE_DIR) + "/assets";
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.file + " " + c.pointer + ": " + c.says);
        Break(c);
        ContentErrors errors = Validate();
        EXPECT_TRUE(Names(errors, c.shown, c.path, c.says)) << "got:\n" << ToLines(errors);
        EXPECT_FALSE(Play(60).started) << "the game started with content the validator refuses";
        fs::copy_file(shipped / c.file, dir / c.file, fs::copy_options::overwrite_existing);
    }
}

// Content the game used to start with, and play until it met it: each case must be
// refused by the validator (naming the file that holds the mistake and the path) and
// by the game's own start, with a clean refusal instead of an abort.
struct StartCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;  // (file pointer, JSON) in `file`
    std::string file;
    std::string shown, path, says;
};

const StartCase kStartCases[] = {
    {"an end point no runner reaches",
     {{"/children/-", R"({"id": "far", "name": "Far", "position": [-1e30, 0, 40]})"},
      {"/components/0/endPoint", R"({"ref": "far"})"}},
     "levels/level2.json",
     "assets/levels/level2.json",
     "/components/LevelController/endPoint",
     "every level can be finished"},
    {"a start point far above the level",
     {{"/children/0/position", "[0, 1e6, 0]"}},
     "levels/level3.json",
     "assets/levels/level3.json",
     "/components/LevelController/startPoint",
     "every level can be finished"},
    {"a build-list entry that names a level, not a scene",
     {{"/scenes/5/file", R"("levels/level1.json")"}},
     "build.json",
     "assets/build.json",
     "/scenes",
     "which is not a scene file"},
    {"the weapon menu's camera controller",
     {{"/transitions/0/duration", R"("x")"}},
     "animations/menu/camera.controller.json",
     "assets/animations/menu/camera.controller.json",
     "/transitions/0/duration",
     "expected a number"},
};

class RefusedAtStart : public ValidateAndPlay, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RefusedAtStart, ByTheValidatorAndByTheGame) {
    const StartCase& c = GetParam();
    const fs::path file = dir / c.file;
    json doc = json::parse(test::ReadBytes(file));
    for (auto& [pointer, value] : c.edits) {
        json::json_pointer at(pointer);
        if (at.back() == "-")
            doc[at.parent_pointer()].push_back(json::parse(value));
        else
            doc[at] = json::parse(value);
    }
    test::WriteBytes(file, doc.dump(1));
    ContentErrors errors = Validate();
    EXPECT_TRUE(Names(errors, c.shown, c.path, c.says)) << "got:\n" << ToLines(errors);

    app::Options o;
    std::string error;
    ASSERT_TRUE(app::ParseCommandLine(
        {"--autoplay", "--bot", "perfect", "--levels", "1", "--assets", dir.Path().string()}, o, error));
    auto session = app::GameSession::Open(o, error);
    ASSERT_NE(session, nullptr) << error;
    EXPECT_FALSE(session->Start(error)) << "the game started with content the validator refuses";
    EXPECT_NE(error.find(dir.Path().string() + "/" + c.file), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Content, RefusedAtStart, ::testing::ValuesIn(kStartCases), [](const auto& tested) {
    std::string name;
    for (char ch : std::string(tested.param.name)) name += std::isalnum(ch) ? ch : '_';
    return name;
});

// A level file with a mistake gives the clean refusal of any start when the run asks
// for that level, not an abort.
TEST_F(ValidateAndPlay, StartAtALevelWithAMistakeIsRefusedCleanly) {
    test::WriteBytes(dir / "levels/level3.json", R"({"name": "Level3", "positoin": [0, 0, 0]})");
    AssetDatabase::SetRootNamed(dir.Path().string());
    Engine engine;
    std::string error;
    EXPECT_FALSE(app::StartAtLevel(2, error));
    EXPECT_NE(error.find(dir.Path().string() + "/levels/level3.json: /positoin: unknown field"), std::string::npos)
        << error;
}

// Errors show the folder --assets named, so the message points at the file to mend.
TEST_F(ValidateAndPlay, ErrorsNameTheFolderGivenByAssets) {
    test::WriteBytes(dir / "materials/wood_dark.json", R"({"color": "red"})");
    AssetDatabase::SetRootNamed(dir.Path().string() + "/");
    Engine engine;
    ContentErrors errors = app::ValidateContent();
    bool named = false;
    for (auto& e : errors) {
        EXPECT_EQ(e.file.rfind(dir.Path().string() + "/", 0), 0u) << e.ToString();
        named = named || e.file == dir.Path().string() + "/materials/wood_dark.json";
    }
    EXPECT_TRUE(named) << ToLines(errors);
}

}  // namespace
}  // namespace sf

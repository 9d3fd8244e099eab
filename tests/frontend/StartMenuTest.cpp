// The start screen: what it shows, and the start button's background load with a bar
// that never runs backwards, or a failed load that gives the button back.
#include <gtest/gtest.h>

#include <fstream>

#include "frontend/ProgressBar.h"
#include "frontend/SceneFlow.h"
#include "platform/PrefsStore.h"
#include "platform/TempFolder.h"
#include "platform/ui/Text.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

class StartScreen : public test::SceneFlow {
protected:
    // Object() finds inactive objects too, so these helpers also read widgets that the screen
    // currently hides.
    std::string TextOf(const std::string& path) const { return Object(path).RequireComponent<ui::Text>().text; }
    float Bar() const { return Object("Canvas/ProgressBar").RequireComponent<ProgressBar>().Percent(); }
};

TEST_F(StartScreen, AFreshSaveShowsNoMoneyTheFirstLevelAndTheHint) {
    Open("StartScreen");
    EXPECT_EQ(TextOf("Canvas/Money"), "0");
    // The fallback of -1 tells a stored 0 from a missing key: a read that stored nothing would
    // give -1 here.
    EXPECT_EQ(prefs().GetInt("TotalGameMoney", -1), 0) << "the purse read stores its default";
    EXPECT_EQ(TextOf("Canvas/Level"), "Level 1");
    EXPECT_TRUE(Object("Canvas/Hint").activeSelf());
}

TEST_F(StartScreen, ARunInProgressShowsItsPurseAndLevelWithoutTheHint) {
    prefs().SetInt("TotalGameMoney", 1234);
    // The stored level counts from 0 and the label from 1, so 2 reads "Level 3".
    prefs().SetInt("CurrentLevel", 2);
    Open("StartScreen");
    EXPECT_EQ(TextOf("Canvas/Money"), "1234");
    EXPECT_EQ(TextOf("Canvas/Level"), "Level 3");
    EXPECT_FALSE(Object("Canvas/Hint").activeSelf());
}

TEST_F(StartScreen, PlayLoadsTheGameSceneWithABarThatNeverRunsBackwards) {
    Open("StartScreen");
    TapWidget("Canvas/Start");
    // TapWidget has already run two frames, the press and the lift that fires the button, and the
    // start screen must still be active: the load goes on behind it.
    ASSERT_EQ(Active(), "StartScreen");
    EXPECT_FALSE(Object("Canvas/Start").activeSelf());
    EXPECT_TRUE(Object("Canvas/ProgressBar").activeSelf());
    std::vector<float> seen;
    const bool loaded = StepUntil(
        [&] {
            // The scene is checked before the bar is read: Object() searches the active scene and
            // throws when the path is missing, so a sample taken after the switch would look for
            // the bar in the game scene.
            if (Active() != "StartScreen") return true;
            seen.push_back(Bar());
            return false;
        },
        600);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Active(), "GameScene");
    // With fewer than two samples the loop below would compare nothing and pass without having
    // tested the order.
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_GT(seen.back(), 0.f) << "the bar follows the load";
}

// A build whose game scene is broken: the start screen stays and can be tried again.
TEST_F(StartScreen, AFailedLoadLogsOnceHidesTheBarAndShowsTheButton) {
    test::TempFolder root;
    const fs::path assets(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates/ui");
    // The start scene is the real one, copied with a button template, so only the game scene
    // differs from a working build.
    fs::copy_file(assets / "scenes/start.json", root / "scenes/start.json");
    fs::copy_file(assets / "templates/ui/text_button.json", root / "templates/ui/text_button.json");
    // The file exists and is valid JSON, so what breaks the load is the component type, not a
    // missing file. The temporary stream closes at the end of the statement, which puts the text
    // on disk before anything loads it.
    std::ofstream(root / "scenes/game.json")
        << R"({"objects": [{"name": "X", "components": [{"type": "NoSuchComponent"}]}]})";
    std::ofstream(root / "build.json")
        << R"({"scenes": [{"number": 1, "name": "StartScreen", "file": "scenes/start.json"},
                                                     {"number": 2, "name": "GameScene", "file": "scenes/game.json"}]})";
    // Set before Open so that the start screen comes from this folder as well; TearDown points the
    // root back to the real assets.
    AssetDatabase::SetRoot(root.Path().string());
    Open("StartScreen");
    TapWidget("Canvas/Start");
    // The result is not asserted here: if 120 frames pass without the button coming back, the
    // check on it below fails.
    StepUntil([&] { return Object("Canvas/Start").activeSelf(); }, 120);
    EXPECT_EQ(Active(), "StartScreen");
    EXPECT_TRUE(Object("Canvas/Start").activeSelf());
    EXPECT_FALSE(Object("Canvas/ProgressBar").activeSelf());
    EXPECT_EQ(Log::Count("The game could not be loaded"), 1);
}

}  // namespace
}  // namespace sf

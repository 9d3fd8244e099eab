// The content check knows the scenes the game's code loads: a build list that lacks
// one (as it once lacked the weapon menu) is an error naming the scene.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Validate.h"
#include "platform/Assets.h"
#include "platform/TempFolder.h"

namespace sf {
namespace {

// Each case writes a small content folder whose build list lacks one thing the game needs, points
// the asset root at it and runs the content check. Exactly one error must come back, naming the
// build list and what is missing from it.
struct MissingCase {
    const char* name;
    std::vector<std::pair<int, const char*>> scenes;  // the build list
    const char* expected;                             // in the one error
};

class ValidateBuildList : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ValidateBuildList, NamesWhatTheGameLoadsAndTheListLacks) {
    const MissingCase& c = GetParam();
    test::TempFolder root;
    std::filesystem::create_directories(root / "scenes");
    // Every entry of the list shares this one small scene file, so the files themselves give no
    // errors and only the missing entry can.
    std::ofstream(root / "scenes/empty.json") << R"({"objects": [{"name": "Nothing"}]})";
    std::string list;
    // Builds the entries as JSON text, with a comma before each one but the first.
    for (auto& [number, name] : c.scenes)
        list += (list.empty() ? "" : ", ") + std::string(R"({"number": )") + std::to_string(number) + R"(, "name": ")" +
                name + R"(", "file": "scenes/empty.json"})";
    std::ofstream(root / "build.json") << R"({"scenes": [)" << list << "]}";
    AssetDatabase::SetRoot(root.Path().string());
    std::vector<std::string> errors;
    for (const ContentError& e : app::ValidateContent()) errors.push_back(e.ToString());
    // Root and cache are put back before the assertions, because a failing ASSERT leaves the test
    // at once and later tests would then read this folder's content.
    AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets");
    AssetDatabase::ClearCache();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("assets/build.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ValidateBuildList,
    ::testing::Values(MissingCase{"noWeaponMenu",
                                  {{0, "Consent"}, {1, "StartScreen"}, {2, "GameScene"}, {3, "SampleScene"}},
                                  "\"WeaponSelector\""},
                      MissingCase{"noSampleScene",
                                  {{0, "Consent"}, {1, "StartScreen"}, {2, "GameScene"}, {4, "WeaponSelector"}},
                                  "\"SampleScene\""},
                      MissingCase{"noNumberOne",
                                  {{0, "StartScreen"}, {2, "GameScene"}, {3, "SampleScene"}, {4, "WeaponSelector"}},
                                  "no scene number 1"}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace sf

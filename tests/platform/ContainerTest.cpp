// The injection container: bindings, scene look-ups, injection before creation
// handlers, and the configuration errors a miswired scene gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoreFixtures.h"
#include "InjectionFixtures.h"
#include "platform/Assets.h"
#include "platform/ContentLoader.h"
#include "platform/SceneContext.h"

namespace sf {
namespace {

using namespace test;

// Runs each test with the asset root on the scene fixtures, so a path such as
// configs/settings.json resolves there. Tests either drive a Container directly or hand a scene as
// JSON text to Wire.
class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is shared by the whole process, so the old one is kept here for TearDown;
        // without that, later tests would look for their assets among these fixtures.
        previousRoot = AssetDatabase::Root();
        AssetDatabase::SetRoot(SceneFixtures());
    }
    void TearDown() override { AssetDatabase::SetRoot(previousRoot); }

    // Parses `doc` and injects it; the text of every error, or "" when wired.
    std::string Wire(const char* doc, Scene& scene) {
        std::vector<ContentError> errors;
        // A load error returns before injection is tried. Load errors and binding errors thus come
        // back through the same string, which lets one table of cases cover both.
        if (!ContentLoader::LoadSceneJson(nlohmann::json::parse(doc), "test.json", scene, errors))
            return ContentLoader::JoinErrors(errors);
        try {
            // The container is a temporary made for this call, so no binding carries over from one
            // scene to the next.
            Container().InjectScene(scene);
        } catch (const ConfigurationError& e) {
            return e.what();
        }
        return "";
    }

    std::string previousRoot;
    Engine engine;
};

TEST_F(ContainerTest, BoundInstanceResolvesToThatVeryInstance) {
    Container c;
    ProbeSettings settings;
    // The test compares addresses because a copy would hold the same bossLevelCount of 5 and pass
    // a comparison by value.
    c.Bind<ProbeSettings>(&settings);
    EXPECT_EQ(c.Resolve<ProbeSettings>(), &settings);
    EXPECT_TRUE(c.IsBound<ProbeSettings>());
    EXPECT_FALSE(c.IsBound<ProbeHub>());
}

TEST_F(ContainerTest, UnboundTypeIsAConfigurationErrorNamingIt) {
    Container c;
    // A registered name where the type has one, the C++ name otherwise.
    try {
        c.Resolve<ProbeHub>();
        // FAIL records the failure and returns from the test instead of throwing, so the catch
        // below doesn't swallow it.
        FAIL() << "resolved an unbound type";
    } catch (const ConfigurationError& e) {
        EXPECT_STREQ(e.what(), "no binding for ProbeHub: bind it in an installer of the scene");
    }
    try {
        c.Resolve<UnboundService>();
        FAIL() << "resolved an unbound type";
    } catch (const ConfigurationError& e) {
        // UnboundService is a plain struct with no registered name, so its qualified C++ name is
        // expected. Only the start of the message is matched here.
        EXPECT_NE(std::string(e.what()).find("no binding for sf::test::UnboundService"), std::string::npos) << e.what();
    }
}

TEST_F(ContainerTest, SceneIsInjectedBeforeAnyCreationHandler) {
    Scene inert;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::LoadScene("scenes/game.json", inert, errors)) << ContentLoader::JoinErrors(errors);
    Scene& live = engine.scene();
    std::vector<GameObject*> roots = live.Adopt(inert);
    Container c;
    // Injection has to come after Adopt, which puts the loaded objects into the live scene, and
    // before Awaken. ProbeBoss::Awake copies its hub and level count into the AtAwake fields;
    // awakened first, it would record a null hub and a count of -1.
    c.InjectScene(live);
    for (GameObject* r : roots) live.Awaken(r);

    auto* boss = live.FindObjectOfType<ProbeBoss>();
    // The true argument lets the search find the hub although its parent is inactive. Injection
    // must reach inactive objects as well, since the hub's own members are checked below.
    auto* hub = live.FindObjectOfType<ProbeHub>(true);
    auto* player = live.FindObjectOfType<ProbePlayer>();
    ASSERT_TRUE(boss && hub && player);
    EXPECT_FALSE(hub->gameObject().activeInHierarchy()) << "the hub sits under an inactive object";
    EXPECT_EQ(boss->hubAtAwake, hub) << "Awake saw the injected member";
    // ProbeSettings defaults to 5 and Awake records -1 without settings, so 7 can only come from
    // the loaded asset.
    EXPECT_EQ(boss->bossCountAtAwake, 7) << "the record came from the configuration asset";
    // One shared instance of each binding.
    EXPECT_EQ(hub->boss, boss);
    EXPECT_EQ(player->boss, boss);
    EXPECT_EQ(hub->settings, boss->settings);
    EXPECT_EQ(c.Resolve<ProbeBoss>(), boss);
}

TEST_F(ContainerTest, MiswiredScenesAreConfigurationErrorsAtSceneStart) {
    struct Case {
        const char* what;
        const char* doc;
        std::vector<const char*> fragments;
    };
    // ProbeInstaller binds the boss, then the hub, then the player. The first case has none of
    // them and expects the boss to be named; the third supplies a boss, so the two hubs are the
    // next thing found wrong. The second case keeps its object inactive, and its unbound member
    // must be reported all the same.
    const Case cases[] = {
        {"component missing from the scene",
         R"({"objects": [{"components": [{"type": "SceneContext", "monoInstallers": [{"ref": "i"}]}]},
                         {"id": "i", "name": "Installers", "components": [{"type": "ProbeInstaller"}]}]})",
         {"installer ProbeInstaller on 'Installers'", "no ProbeBoss in the scene"}},
        {"injection point with no binding",
         R"({"objects": [{"name": "Needy", "active": false, "components": [{"type": "ProbeNeedy"}]}]})",
         {"object 'Needy' component ProbeNeedy", "no binding for sf::test::UnboundService"}},
        {"two components for one binding",
         R"({"objects": [{"components": [{"type": "SceneContext", "monoInstallers": [{"ref": "i"}]}]},
                         {"id": "i", "name": "Installers", "components": [{"type": "ProbeInstaller"}]},
                         {"name": "B", "components": [{"type": "ProbeBoss"}]},
                         {"name": "H1", "components": [{"type": "ProbeHub"}]},
                         {"name": "H2", "components": [{"type": "ProbeHub"}]}]})",
         {"2 components ProbeHub in the scene, on 'H1', 'H2'"}},
        {"one type bound twice",
         R"({"objects": [{"components": [{"type": "SceneContext",
                             "scriptableObjectInstallers": ["configs/settings.json", "configs/settings.json"]}]}]})",
         {"installer ProbeConfigInstaller (assets/configs/settings.json)", "ProbeSettings is bound twice"}},
        {"data asset that is not an installer",
         R"({"objects": [{"components": [{"type": "SceneContext", "scriptableObjectInstallers": ["configs/record.json"]}]}]})",
         {"test.json: /objects/0/components/0/scriptableObjectInstallers/0",
          "is a ProbeRecord, not a ScriptableObjectInstaller"}},
        {"installer reference to nothing",
         R"({"objects": [{"name": "Ctx", "components": [{"type": "SceneContext", "monoInstallers": [null]}]}]})",
         {"SceneContext on 'Ctx': monoInstallers/0 points at nothing"}},
    };
    for (const Case& c : cases) {
        Scene scene;
        std::string error = Wire(c.doc, scene);
        // An empty string means the scene was wired, so there is no message to search and the test
        // stops here.
        ASSERT_FALSE(error.empty()) << c.what;
        // All fragments must occur, but the words between them are free to change.
        for (const char* f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(ContainerTest, SceneWithoutContextInjectsFromAnEmptyContainer) {
    Scene scene;
    // A missing SceneContext is no error in itself. Injection fails only when a component asks for
    // something unbound, as ProbeNeedy does above.
    EXPECT_EQ(Wire(R"({"objects": [{"components": [{"type": "Recorder"}]}]})", scene), "");
}

}  // namespace
}  // namespace sf

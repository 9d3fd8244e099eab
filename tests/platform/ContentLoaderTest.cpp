// Content files: strict loading with errors that name file and JSON path, templates
// nested with overrides, references rewired on instantiation.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CoreFixtures.h"
#include "platform/ContentLoader.h"
#include "platform/Template.h"

namespace sf {
namespace {

using nlohmann::json;
using test::Recorder;

// Loads content from the fixture folder, with an engine whose scene receives what the tests
// instantiate.
class Content : public ::testing::Test {
protected:
    // The templates named below, such as templates/crate.json and templates/loop.json, are looked
    // up under this folder. The root is shared state that outlives the test, so TearDown points it
    // at the game's assets again.
    void SetUp() override { AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/tests/fixtures/content"); }
    void TearDown() override { AssetDatabase::SetRoot(std::string(SLOWFIRE_SOURCE_DIR) + "/assets"); }

    // Loads `doc` as a scene and returns the errors, one string each.
    std::vector<std::string> Errors(const json& doc) {
        Scene inert;
        std::vector<ContentError> errors;
        // The document is already parsed, so the path given here serves as the label that its
        // errors start with.
        bool ok = ContentLoader::LoadSceneJson(doc, "assets/scenes/test.json", inert, errors);
        // The result and the list must agree: false comes with at least one error, true with none.
        EXPECT_EQ(ok, errors.empty());
        if (!ok) {
            // Loading is all or nothing. A caller that gets errors has no partial objects to clean
            // out of its scene.
            EXPECT_EQ(inert.ObjectCount(), 0u) << "nothing is half-built";
        }
        std::vector<std::string> out;
        for (auto& e : errors) out.push_back(e.ToString());
        return out;
    }
    Engine engine;
};

TEST_F(Content, EachMistakeNamesFileAndPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Places are JSON pointers with indices from zero, so /objects/1/components/0/peer is the peer
    // field of the second object's first component. Each document holds one mistake. The two
    // reference cases differ: "nobody" names no object at all, while "x" names an object that
    // lacks the component the field needs.
    const Case cases[] = {
        {R"({"objects":[{"components":[{"type":"Recorderr"}]}]})",
         "assets/scenes/test.json: /objects/0/components/0/type: unknown component \"Recorderr\""},
        {R"({"objects":[{"components":[{"type":"Recorder","sped":2}]}]})",
         "assets/scenes/test.json: /objects/0/components/0/sped: unknown field"},
        {R"({"objects":[{"components":[{"type":"Recorder","speed":"fast"}]}]})",
         "assets/scenes/test.json: /objects/0/components/0/speed: expected an integer, got a string \"fast\""},
        {R"({"objects":[{"components":[{"type":"Recorder","target":{"ref":"nobody"}}]}]})",
         "assets/scenes/test.json: /objects/0/components/0/target: dangling reference: no object with id \"nobody\" in "
         "this file"},
        {R"({"objects":[{"id":"a"},{"id":"a"}]})", "assets/scenes/test.json: /objects/1/id: duplicate id \"a\""},
        {R"({"objects":[{"template":"templates/missing.json"}]})",
         "assets/scenes/test.json: /objects/0/template: cannot load template \"templates/missing.json\"\n"
         "assets/templates/missing.json: /: no such file"},
        {R"({"objects":[{"template":"../secret.json"}]})",
         "assets/scenes/test.json: /objects/0/template: cannot load template \"../secret.json\"\n"
         "assets/../secret.json: /: an asset path must be relative to assets/ and stay inside it"},
        {R"({"objects":[{"id":"x"},{"components":[{"type":"Recorder","peer":{"ref":"x"}}]}]})",
         "assets/scenes/test.json: /objects/1/components/0/peer: reference \"x\": the object has no Recorder"},
        {R"({"objects":[{"layer":40}]})",
         "assets/scenes/test.json: /objects/0/layer: expected a layer number 0..31, got an integer"},
        // 2^32 + 1 would wrap to layer 1 in a 32-bit int.
        {R"({"objects":[{"layer":4294967297}]})",
         "assets/scenes/test.json: /objects/0/layer: expected a layer number 0..31, got an integer"},
    };
    for (const auto& c : cases) {
        std::string lines;
        // Errors are joined by newlines and compared whole, so an extra error fails the case too.
        // A template that can't be loaded is expected as two lines: the place that asks for it,
        // then the template file with the cause.
        for (auto& e : Errors(json::parse(c.json))) lines += (lines.empty() ? "" : "\n") + e;
        EXPECT_EQ(lines, c.error) << c.json;
    }
}

TEST_F(Content, ReportsEveryErrorAtOnce) {
    // The mistakes sit in different objects, a misspelt key in the first and an unknown component
    // in the second. Two errors show that loading goes on checking after the first.
    auto errors = Errors(json::parse(R"({"objects":[{"nme":"a"},{"components":[{"type":"Nope"}]}]})"));
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(Content, TemplateSelfInclusionIsAnError) {
    auto errors = Errors(json::parse(R"({"objects":[{"template":"templates/loop.json"}]})"));
    ASSERT_FALSE(errors.empty());
    // The last error is the one that names the cause, in the template file itself. The check above
    // guards back(), which is undefined on an empty vector.
    EXPECT_EQ(errors.back(), "assets/templates/loop.json: /: the template includes itself");
}

TEST_F(Content, NestedTemplatesWithOverridesAndRewiredReferences) {
    auto stack = AssetDatabase::LoadOrThrow<Template>("templates/stack.json");
    GameObject* a = Instantiate(*stack, {0, 0, 0}, math::Identity());
    GameObject* b = Instantiate(*stack, {5, 0, 0}, math::Identity());
    // Two copies are made so that a reference left on the template or on the other copy would
    // show. The target field refers to an object and peer to a component, and both kinds must be
    // rewired.
    for (GameObject* s : {a, b}) {
        Transform* top = s->transform().Find("Crate");
        ASSERT_NE(top, nullptr);
        auto* crate = top->gameObject().GetComponent<Recorder>();
        auto* lid = top->Find("Lid")->gameObject().GetComponent<Recorder>();
        EXPECT_EQ(crate->target.get(), &lid->gameObject()) << "references point inside the copy";
        EXPECT_EQ(lid->peer.get(), crate);
    }
    // In the same copy, the second child's lid is inactive with speed 7 while the first child's
    // lid has speed 1: an override stays with the nested instance it is written for.
    Transform* topLid = b->transform().GetChild(1)->Find("Lid");
    EXPECT_FALSE(topLid->gameObject().activeSelf());
    EXPECT_EQ(topLid->gameObject().GetComponent<Recorder>()->speed, 7);
    EXPECT_EQ(b->transform().GetChild(0)->Find("Lid")->gameObject().GetComponent<Recorder>()->speed, 1);
    // The copy stands at (5, 0, 0), so x = 5 shows its position carried down through the nesting,
    // while the height of 3 comes from inside the template.
    EXPECT_NEAR(topLid->position().x, 5, 1e-5);
    EXPECT_NEAR(topLid->position().y, 3, 1e-5);
}

TEST_F(Content, InstantiatingRunsCreationHandlersBeforeReturning) {
    // The journal is shared between tests, so entries left by earlier ones must go first.
    test::Journal().clear();
    auto crate = AssetDatabase::LoadOrThrow<Template>("templates/crate.json");
    Instantiate(*crate, {0, 0, 0}, math::Identity());
    // No frame is stepped before this check, so the handlers ran inside Instantiate. The parent
    // comes before its child, and each object gets Awake and OnEnable before the next one starts.
    EXPECT_EQ(test::Journal(),
              (std::vector<std::string>{"crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable"}));
}

TEST_F(Content, InactiveTemplateGivesInactiveCopy) {
    GameObject* proto = engine.scene().CreateObject("Proto");
    proto->SetActive(false);
    // This copies a live object rather than a loaded template; the copy takes over the object's
    // own active flag.
    GameObject* copy = Instantiate(proto, {0, 0, 0}, math::Identity());
    EXPECT_FALSE(copy->activeSelf());
}

}  // namespace
}  // namespace sf

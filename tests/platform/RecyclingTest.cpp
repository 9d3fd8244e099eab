// Recycling template copies: a destroyed copy handed out again by the next
// instantiate must be indistinguishable from a new one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoreFixtures.h"
#include "platform/ContentLoader.h"
#include "platform/Log.h"
#include "platform/Template.h"

namespace sf {
namespace {

using test::Journal;
using test::Recorder;

// A root whose recorder points into the tree, with one child.
const char* kTemplate = R"({"objects": [{
    "id": "root", "name": "Root", "tag": "Player", "layer": 3,
    "components": [{"type": "Recorder", "label": "root", "speed": 3,
                    "target": {"ref": "root/Arm"}, "peer": {"ref": "root/Arm"}}],
    "children": [{"name": "Arm", "position": [1, 2, 3],
                  "components": [{"type": "Recorder", "label": "arm"}]}]
}]})";

// Parses the JSON tree into a template for each test, then instantiates copies, destroys them and
// steps the engine to see whether the scene keeps the tree for reuse. The recycled count tells a
// kept tree from a dropped one, and the recorder journal shows which handlers ran. Destroying
// takes effect during a step, so a step comes between each Destroy and the check of the count.
class Recycling : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is shared between tests; entries left by an earlier one would end up in the
        // handler lists compared below.
        Journal().clear();
        Log::Clear();
        std::vector<ContentError> errors;
        // A fatal failure here ends SetUp before it takes the front of a root list that may be
        // empty, and gtest then skips the test body.
        ASSERT_TRUE(
            ContentLoader::LoadSceneJson(nlohmann::json::parse(kTemplate), "recycling.json", tmpl.prototypes, errors))
            << ContentLoader::JoinErrors(errors);
        tmpl.root = tmpl.prototypes.Roots().front();
    }
    static Transform& Arm(GameObject* root) { return *root->transform().GetChild(0); }

    Template tmpl;
    Engine engine;
    // Bound from engine, so it must stay declared after it: members initialise in declaration
    // order.
    Scene& scene = engine.scene();
};

TEST_F(Recycling, ReusedCopyIsIndistinguishableFromANewOne) {
    GameObject* first = Instantiate(tmpl, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    // Copied by value before the first step, so it holds only what instantiating runs, without
    // start handlers, and survives the later clear.
    std::vector<std::string> newCopyHandlers = Journal();
    engine.Step();
    auto* rec = first->GetComponent<Recorder>();
    Ref<GameObject> oldRoot = first;
    Ref<Recorder> oldRecorder = rec;
    Ref<Transform> oldArm = &Arm(first);
    // Its earlier life changes everything it can.
    first->name = "Renamed";
    first->layer = 7;
    rec->speed = 99;
    rec->updates = 40;
    Arm(first).SetLocalPosition({9, 9, 9});
    Arm(first).gameObject().SetActive(false);
    int ticks = 0;
    // The coroutine holds n by reference, so ticks must outlive it. The loop has no exit of its
    // own; only the end of its owner stops it.
    auto loop = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    RoutineHandle routine = rec->StartRoutine(loop(ticks));
    Destroy(first);
    engine.Step();
    EXPECT_EQ(scene.RecycledCount(), 1u);
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldRecorder);
    EXPECT_FALSE(oldArm);

    Journal().clear();
    GameObject* second = Instantiate(tmpl, Vec3(0, 0, 8), Quat(1, 0, 0, 0));
    // Reuse shows as the same address. That also makes the reference checks below meaningful: a
    // reference that only compared pointers would come back to life here.
    ASSERT_EQ(second, first) << "the kept tree is handed out again";
    EXPECT_EQ(scene.RecycledCount(), 0u);
    EXPECT_EQ(Journal(), newCopyHandlers) << "creation and enable handlers run as for a new copy";
    EXPECT_FALSE(oldRoot) << "references to the earlier life stay absent";
    EXPECT_FALSE(oldRecorder);
    EXPECT_FALSE(oldArm);
    auto* again = second->GetComponent<Recorder>();
    EXPECT_EQ(second->name, "Root");
    EXPECT_EQ(second->tag, "Player");
    EXPECT_EQ(second->layer, 3);
    EXPECT_EQ(again->speed, 3);
    EXPECT_EQ(again->updates, 0) << "state that is not authored is fresh too";
    // The root takes the new pose, not the earlier (5, 0, 0), while the arm returns from (9, 9, 9)
    // to its authored (1, 2, 3).
    EXPECT_EQ(second->transform().position(), Vec3(0, 0, 8));
    EXPECT_EQ(Arm(second).localPosition(), Vec3(1, 2, 3));
    EXPECT_TRUE(Arm(second).gameObject().activeInHierarchy());
    EXPECT_EQ(again->target.get(), &Arm(second).gameObject()) << "references inside the tree lead to this copy";
    EXPECT_EQ(again->peer.get(), Arm(second).gameObject().GetComponent<Recorder>());
    EXPECT_EQ(scene.Find("Root"), second);

    int before = ticks;
    engine.Step(2);
    EXPECT_EQ(ticks, before) << "no routine of the earlier life resumes";
    EXPECT_FALSE(routine.IsRunning());
    // Recorder counts updates in a field rather than in the journal, so a start is still the last
    // entry after two steps.
    EXPECT_EQ(Journal().back(), "arm.Start") << "start handlers run again";
    EXPECT_EQ(again->updates, 2);
}

TEST_F(Recycling, TreeThatChangedShapeIsNotKept) {
    struct Case {
        const char* what;
        void (*change)(GameObject* root);
    } cases[] = {
        {"a component added", [](GameObject* root) { root->AddComponent<Recorder>(); }},
        {"a child destroyed", [](GameObject* root) { Destroy(&root->transform().GetChild(0)->gameObject()); }},
        {"a child moved out", [](GameObject* root) { root->transform().GetChild(0)->SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        GameObject* copy = Instantiate(tmpl);
        // Lets the copy live a frame first; the step after the change then carries out a queued
        // child destruction before the root itself is destroyed.
        engine.Step();
        c.change(copy);
        engine.Step();
        Destroy(copy);
        engine.Step();
        EXPECT_EQ(scene.RecycledCount(), 0u) << c.what;
        // Also clears the child that was moved out, which no longer belongs to the destroyed copy,
        // so the next case starts from an empty scene.
        engine.UnloadScene(false);
    }
}

TEST_F(Recycling, SceneUnloadDropsKeptCopies) {
    Destroy(Instantiate(tmpl));
    engine.Step();
    // Without a kept copy here, the zero after the unload would prove nothing.
    ASSERT_EQ(scene.RecycledCount(), 1u);
    engine.UnloadScene(false);
    EXPECT_EQ(scene.RecycledCount(), 0u);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    GameObject* fresh = Instantiate(tmpl);
    EXPECT_EQ(fresh->GetComponent<Recorder>()->speed, 3);
}

}  // namespace
}  // namespace sf

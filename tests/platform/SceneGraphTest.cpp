// The scene graph: handler order, activation, look-ups, destruction, transforms.
#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "platform/Log.h"

namespace sf {
namespace {

using test::Journal;
using test::Recorder;

// Builds small object trees in an empty scene, steps the engine and compares what the components
// recorded with the expected order or state. Recorder writes each handler as label.handler into
// the shared journal, which SetUp empties, and counts its updates in a field. Activation handlers
// run at once inside the call that causes them, while start, update and destruction wait for a
// step, so where a test calls Step decides what it may expect.
class SceneGraph : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        Log::Clear();
    }
    Engine engine;
    Scene& scene = engine.scene();
};

TEST_F(SceneGraph, HandlersRunInFrameOrder) {
    GameObject* o = scene.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    // Adding to an active object runs both handlers before AddComponent returns; the start waits
    // for the first step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(r->updates, 0);
    engine.Step();
    EXPECT_EQ(Journal().back(), "r.Start");
    // Start and the first update fall in the same step, in that order.
    EXPECT_EQ(r->updates, 1);
    Destroy(o);
    EXPECT_NE(scene.Find("A"), nullptr) << "destruction waits for the end of the frame";
    engine.Step();
    // Disable comes before destroy, so a component can still undo what it set up on enable.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(scene.Find("A"), nullptr);
}

// Drawing sees the scene as the frame's steps left it: what they destroyed is not drawn
// (a level replaced by the next one would otherwise be drawn beside it for a frame).
class DrawProbe : public EngineSystem {
public:
    explicit DrawProbe(Scene& scene) : scene_(&scene) {}
    // Looks A up during the draw itself, because a check after Step could not tell whether A was
    // removed before or after drawing.
    void Render() override { drawnWithA = scene_->Find("A") != nullptr; }
    bool drawnWithA = false;

private:
    // Borrowed, not owned: the scene must outlive this probe.
    Scene* scene_;
};

TEST_F(SceneGraph, WhatAFrameDestroysIsGoneBeforeItIsDrawn) {
    // The reference is read after later steps, so it relies on the engine keeping the system
    // alive.
    auto& probe = engine.AddSystem<DrawProbe>(scene);
    scene.CreateObject("A");
    engine.Step();
    EXPECT_TRUE(probe.drawnWithA);
    Destroy(scene.Find("A"));
    engine.Step();
    EXPECT_FALSE(probe.drawnWithA);
}

// The frame loop lists a component only for the steps its type has; each kind still
// gets its start before its first step.
class StartOnly : public Component {
    SF_COMPONENT(StartOnly)
public:
    void Start() override { Journal().push_back("StartOnly.Start"); }
};
class UpdateOnly : public Component {
    SF_COMPONENT(UpdateOnly)
public:
    void Update() override { Journal().push_back("UpdateOnly.Update"); }
};
class LateOnly : public Component {
    SF_COMPONENT(LateOnly)
public:
    void LateUpdate() override { Journal().push_back("LateOnly.LateUpdate"); }
};

TEST_F(SceneGraph, EachStepRunsForComponentsThatHaveIt) {
    GameObject* o = scene.CreateObject("A");
    // Added in the reverse of the expected order, so the journal can only match if the steps, not
    // the order of adding, decide.
    o->AddComponent<LateOnly>();
    o->AddComponent<UpdateOnly>();
    o->AddComponent<StartOnly>();
    // This adds a second StartOnly, hence the two starts below. Its phases must equal StartPhase
    // alone, since Start is the only step it overrides.
    EXPECT_EQ(o->AddComponent<StartOnly>()->Phases(), unsigned(Component::StartPhase));
    Journal().clear();
    engine.Step(2);
    // Two starts in the first frame, then one update and one late update in each of two frames: 2
    // + 2 * 2 = 6 entries.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StartOnly.Start", "StartOnly.Start", "UpdateOnly.Update",
                                                   "LateOnly.LateUpdate", "UpdateOnly.Update", "LateOnly.LateUpdate"}));
}

TEST_F(SceneGraph, InactiveObjectAwakensWhenFirstActivated) {
    GameObject* parent = scene.CreateObject("P");
    parent->SetActive(false);
    // The child's own flag stays on; it is inactive only through its parent, which is why
    // activeSelf and activeInHierarchy differ below.
    GameObject* child = scene.CreateObject("C", &parent->transform());
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    engine.Step();
    EXPECT_EQ(r->updates, 0);
    // Activating the parent reaches the child's component at once, with no step between.
    parent->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake runs once per component; switching off and on again repeats only the disable and
    // enable pair.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnEnable"}));
}

TEST_F(SceneGraph, DisabledComponentSkipsUpdatesButKeepsObject) {
    auto* r = scene.CreateObject("A")->AddComponent<Recorder>();
    engine.Step();
    r->SetEnabled(false);
    engine.Step(3);
    // The one update comes from the step before disabling; the three after it add none.
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(Journal().back(), "r.OnDisable");
}

TEST_F(SceneGraph, ReferencesToDestroyedObjectsReadAsAbsent) {
    GameObject* o = scene.CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    Ref<GameObject> obj(o);
    Ref<Recorder> comp(r);
    Ref<Transform> tr(&o->transform());
    Destroy(o);
    // Destroy only queues the object, so the reference stays valid until the step carries it out,
    // and then the component and transform go with it.
    EXPECT_TRUE(obj);
    engine.Step();
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
    // The arrow operator itself throws, so the assignment is not reached and no freed memory is
    // written.
    EXPECT_THROW(comp->speed = 2, MissingReferenceError);
}

TEST_F(SceneGraph, LookupsByTagAndTypeFollowActivity) {
    GameObject* a = scene.CreateObject("A");
    a->tag = "Enemy";
    GameObject* b = scene.CreateObject("B");
    b->tag = "Enemy";
    // Deactivated before its recorder is added, so neither the tag nor the type look-up finds it
    // unless inactive objects are asked for.
    b->SetActive(false);
    b->AddComponent<Recorder>();
    EXPECT_EQ(scene.FindWithTag("Enemy"), a);
    EXPECT_EQ(scene.FindWithTag("enemy"), nullptr) << "tags compare exactly";
    EXPECT_EQ(scene.FindGameObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(SceneGraph, ChildLookupsAreDepthFirstAndIncludeSelf) {
    GameObject* root = scene.CreateObject("Root");
    GameObject* a = scene.CreateObject("A", &root->transform());
    GameObject* a1 = scene.CreateObject("A1", &a->transform());
    GameObject* b = scene.CreateObject("B", &root->transform());
    for (auto* o : {root, a, a1, b}) o->AddComponent<Recorder>()->label = o->name;
    a1->SetActive(false);
    std::vector<std::string> seen;
    for (auto* r : root->GetComponentsInChildren<Recorder>()) seen.push_back(r->label);
    EXPECT_EQ(seen, (std::vector<std::string>{"Root", "A", "B"}));
    seen.clear();
    for (auto* r : root->GetComponentsInChildren<Recorder>(true)) seen.push_back(r->label);
    // A1 comes before B although B is nearer the root; a breadth-first walk would give Root, A, B,
    // A1.
    EXPECT_EQ(seen, (std::vector<std::string>{"Root", "A", "A1", "B"}));
    // The path is relative to root and leaves out its name; it also finds A1 while that is
    // inactive.
    EXPECT_EQ(root->transform().Find("A/A1"), &a1->transform());
    EXPECT_EQ(a1->GetComponentInParent<Recorder>()->label, "A1");
}

TEST_F(SceneGraph, ReparentingKeepsWorldPoseUnlessAsked) {
    GameObject* p = scene.CreateObject("P");
    p->transform().SetPosition({10, 0, 0});
    p->transform().SetRotation(math::Euler({0, 90, 0}));
    GameObject* c = scene.CreateObject("C");
    c->transform().SetPosition({10, 0, 5});
    c->transform().SetParent(&p->transform());
    EXPECT_NEAR(glm::distance(c->transform().position(), Vec3(10, 0, 5)), 0, 1e-4);
    // The world offset from the parent is (0, 0, 5). Turned 90 degrees about y, the parent's +x
    // points along world -z, so world +z is local -x: (-5, 0, 0).
    EXPECT_NEAR(glm::distance(c->transform().localPosition(), Vec3(-5, 0, 0)), 0, 1e-4);
    GameObject* d = scene.CreateObject("D");
    d->transform().SetLocalPosition({0, 0, 1});
    d->transform().SetParent(&p->transform(), false);
    EXPECT_NEAR(glm::distance(d->transform().position(), Vec3(11, 0, 0)), 0, 1e-4)
        << "local values kept: +z under a parent turned 90 degrees points along +x";
}

TEST_F(SceneGraph, KeptObjectsSurviveSceneUnload) {
    GameObject* keep = scene.CreateObject("Music");
    GameObject* child = scene.CreateObject("Child", &keep->transform());
    // Called on the child, yet the check is on its parent: keeping an object keeps the root above
    // it.
    DontDestroyOnLoad(child);
    scene.CreateObject("Level");
    engine.UnloadScene(true);
    EXPECT_NE(scene.Find("Music"), nullptr);
    EXPECT_EQ(scene.Find("Level"), nullptr);
}

TEST_F(SceneGraph, DeactivatingStopsRoutinesOnDescendants) {
    GameObject* p = scene.CreateObject("P");
    GameObject* c = scene.CreateObject("C", &p->transform());
    auto* r = c->AddComponent<Recorder>();
    int steps = 0;
    auto loop = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    };
    RoutineHandle h = r->StartRoutine(loop(steps));
    engine.Step(2);
    // The routine runs to its first wait inside StartRoutine, making 1, and each of the two steps
    // resumes it once: 1 + 2 = 3.
    EXPECT_EQ(steps, 3);
    // The routine belongs to a component on the child, so switching off only the parent must still
    // end it.
    p->SetActive(false);
    p->SetActive(true);
    engine.Step(2);
    EXPECT_EQ(steps, 3) << "reactivating does not resume";
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
}  // namespace sf

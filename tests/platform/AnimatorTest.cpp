// The animator: parameters, transitions (triggers, exit times, any state, bool and
// integer conditions), Play and CrossFade, clip events, and strict controller loading.
#include <gtest/gtest.h>

#include "AnimationFixtures.h"
#include "platform/ContentLoader.h"
#include "platform/Log.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"

namespace sf {
namespace {

using test::AnimationProbe;
using test::HoldX;
using test::MakeClip;
using test::MakeController;

// Builds small controllers from JSON text, puts them on an object in a live engine, steps frames
// and reads back the state, the normalised time and the pose. MakeAnimator fills `hero` and
// `probe`, so in the tests that use it, it comes before X() or any probe check. Setting a
// parameter only stores it: transitions are tested in the next engine.Step, whereas Play and
// CrossFade change the current state at once and leave the pose to the next step. HoldX clips keep
// one x, so X() tells which state posed the object or how far a blend has come.
class AnimatorTest : public ::testing::Test {
protected:
    // Several tests count log lines, and the log outlives a test, so lines left by an earlier one
    // would add to the counts.
    void SetUp() override { Log::Clear(); }
    // An object "Hero" with an animator playing `controller`.
    Animator* MakeAnimator(std::shared_ptr<AnimatorController> controller) {
        // A second call makes another Hero and points `hero` and `probe` at it. The earlier object
        // stays in the scene unless the test destroys it, but X() no longer reads it.
        hero = scene.CreateObject("Hero");
        probe = hero->AddComponent<AnimationProbe>();
        auto* a = hero->AddComponent<Animator>();
        // The controller arrives after the component was added, and tests read the start state
        // before any step, so the animator has to take up a controller given this late.
        a->controller = Asset<AnimatorController>(std::move(controller), "test.controller.json");
        return a;
    }
    float X() const { return hero->transform().localPosition().x; }

    Engine engine;
    // Members are initialised in the order of declaration, so this must stay below `engine`; above
    // it, scene() would be called on an engine not yet constructed.
    Scene& scene = engine.scene();
    // Neither this nor `probe` is deleted here. After Destroy and the step that follows, both must
    // be taken as gone until MakeAnimator sets them again.
    GameObject* hero = nullptr;
    AnimationProbe* probe = nullptr;
};

// Idle (x 0) and Run (x 10); "Run" leads from Idle to Run, and back again.
const char* kIdleRun = R"({
    "parameters": [ { "name": "Run", "kind": "trigger" } ],
    "states": [ { "name": "Idle", "clip": "idle" }, { "name": "Run", "clip": "run" } ],
    "transitions": [ { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Run" } ] },
                     { "from": "Run", "to": "Idle", "conditions": [ { "parameter": "Run" } ] } ] })";

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceHoweverOftenItWasSet) {
    for (int sets : {1, 2, 3}) {
        Animator* a = MakeAnimator(MakeController(kIdleRun, {{"idle", HoldX(0)}, {"run", HoldX(10)}}));
        EXPECT_EQ(a->GetCurrentStateName(), "Idle");
        for (int i = 0; i < sets; ++i) a->SetTrigger("Run");
        engine.Step();
        EXPECT_TRUE(a->IsInState("Run")) << sets;
        // The pose already comes from Run in the same step that made the transition, since the
        // transition gives no duration.
        EXPECT_EQ(X(), 10);
        // Four steps in all. A trigger that was never consumed would flip the state in each step
        // and end in Idle; one that counted its sets would, with two sets, go to Run and then back
        // to Idle.
        engine.Step(3);
        EXPECT_TRUE(a->IsInState("Run")) << "the transition consumed the trigger; " << sets << " sets";
        // The object goes away in the step that follows, so the next pass starts without the old
        // Hero.
        Destroy(hero);
        engine.Step();
    }
}

TEST_F(AnimatorTest, TriggersWaitUntilATransitionTestsThemAndResetClearsThem) {
    const char* text = R"({
        "parameters": [ { "name": "Go", "kind": "trigger" }, { "name": "Ready", "kind": "bool" } ],
        "states": [ { "name": "A" }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Go" }, { "parameter": "Ready", "value": true } ] } ] })";
    Animator* a = MakeAnimator(MakeController(text, {}));
    a->SetTrigger("Go");
    // Ready is still false here. A trigger that was cleared at the end of each frame would be lost
    // long before Ready turns true.
    engine.Step(5);
    EXPECT_TRUE(a->IsInState("A")) << "the other condition holds it back";
    a->SetBool("Ready", true);
    engine.Step();
    EXPECT_TRUE(a->IsInState("B")) << "the trigger stayed set while it waited";

    Animator* b = MakeAnimator(MakeController(text, {}));
    b->SetTrigger("Go");
    b->ResetTrigger("Go");
    b->SetBool("Ready", true);
    // Ready alone is true now, so a trigger that survived the reset would lead to B in the first
    // of these steps.
    engine.Step(3);
    EXPECT_TRUE(b->IsInState("A"));
}

TEST_F(AnimatorTest, AnExitTimeWaitsForTheStatesNormalisedTime) {
    const char* text = R"({
        "parameters": [ { "name": "Fire", "kind": "trigger" } ],
        "states": [ { "name": "Shoot", "clip": "shoot" }, { "name": "Idle", "clip": "idle" }, { "name": "Spin", "clip": "spin" } ],
        "transitions": [ { "from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
                         { "from": "Idle", "to": "Spin", "hasExitTime": true, "exitTime": 0.5, "conditions": [ { "parameter": "Fire" } ] } ] })";
    // The arguments of HoldX are the x it holds, the clip's length in seconds and whether it
    // loops. Idle lasts 2 s so that its exit time of 0.5 falls after 1 s, or 60 frames.
    Animator* a = MakeAnimator(MakeController(
        text, {{"shoot", HoldX(1, 1, false)}, {"idle", HoldX(2, 2, true)}, {"spin", HoldX(3, 1, true)}}));
    // A step is 1/60 s unless told otherwise, so 59 of them leave the 1 s clip one frame short of
    // its exit time of 1.
    engine.Step(59);
    EXPECT_TRUE(a->IsInState("Shoot"));
    EXPECT_NEAR(a->GetNormalizedTime(), 59.f / 60, 1e-4);
    // The transition has no conditions, so the exit time alone fires it. Sixty additions of 1/60 s
    // have to count as a full 1 despite rounding.
    engine.Step();
    EXPECT_TRUE(a->IsInState("Idle")) << "normalised time reached 1";
    EXPECT_EQ(X(), 2);

    a->SetTrigger("Fire");
    engine.Step(59);  // Idle's clip lasts 2 s: 0.49 of it
    EXPECT_TRUE(a->IsInState("Idle")) << "the trigger is set, but the exit time has not come";
    // The 60th frame in Idle reaches 0.5; the 61st leaves room for rounding at the boundary.
    engine.Step(2);
    EXPECT_TRUE(a->IsInState("Spin"));
}

TEST_F(AnimatorTest, AnExitTimeBelowOneComesAgainInEachLapOfALoop) {
    const char* text = R"({
        "parameters": [ { "name": "Fire", "kind": "trigger" } ],
        "states": [ { "name": "Loop", "clip": "loop" }, { "name": "Out" } ],
        "transitions": [ { "from": "Loop", "to": "Out", "hasExitTime": true, "exitTime": 0.75, "conditions": [ { "parameter": "Fire" } ] } ] })";
    Animator* a = MakeAnimator(MakeController(text, {{"loop", HoldX(1, 1, true)}}));
    engine.Step(66);  // 1.1 laps: past this lap's exit point
    // The exit point at 0.75 has gone by and the next is at 1.75. Comparing the total time with
    // 0.75 would let the state leave in the very next step, as 1.1 is already more.
    a->SetTrigger("Fire");
    engine.Step(37);  // 1.716 laps
    EXPECT_TRUE(a->IsInState("Loop"));
    engine.Step(3);  // 1.766 laps
    EXPECT_TRUE(a->IsInState("Out"));
}

TEST_F(AnimatorTest, TransitionsFromAnyStateLeaveEveryStateButTheirOwn) {
    const char* text = R"({
        "parameters": [ { "name": "Death", "kind": "trigger" }, { "name": "Run", "kind": "trigger" } ],
        "states": [ { "name": "Idle" }, { "name": "Run" }, { "name": "Dead", "clip": "dead" } ],
        "transitions": [ { "from": "*", "to": "Dead", "conditions": [ { "parameter": "Death" } ] },
                         { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Run" } ] } ] })";
    // The two passes leave from the start state and from a state reached by a transition, so "*"
    // is tried from both.
    for (bool running : {false, true}) {
        Animator* a = MakeAnimator(MakeController(text, {{"dead", HoldX(-1, 2, false)}}));
        // The trigger and the state are both called Run; parameters and states are looked up
        // separately, so the names do not clash.
        if (running) a->SetTrigger("Run");
        engine.Step();
        EXPECT_TRUE(a->IsInState(running ? "Run" : "Idle"));
        a->SetTrigger("Death");
        engine.Step();
        EXPECT_TRUE(a->IsInState("Dead"));
        engine.Step(30);
        // Dead has played for 30 frames by now, so a restart would show in its normalised time
        // even though the state's name stays the same.
        a->SetTrigger("Death");
        engine.Step();
        EXPECT_TRUE(a->IsInState("Dead"));
        // Dead's clip lasts 2 s, which is 120 frames, and 30 + 1 frames have passed since it was
        // entered. Entering it again would have put the time back to about 0.
        EXPECT_NEAR(a->GetNormalizedTime(), 31.f / 120, 1e-4) << "it did not re-enter its own state";
        Destroy(hero);
        engine.Step();
    }
}

TEST_F(AnimatorTest, BoolAndIntegerConditionsCompareTheirValues) {
    struct Case {
        const char* kind;
        const char* condition;  // the condition's members after "parameter"
        int value;              // what the parameter is set to
        bool fires;
    };
    // Each integer mode is tried once with a value that meets it and once with one that does not.
    // For "greater" and "less" the failing value is the bound itself, 2, as both are strict. A
    // bool condition may also ask for false.
    const Case cases[] = {
        {"bool", R"("value": true)", 1, true},
        {"bool", R"("value": true)", 0, false},
        {"bool", R"("value": false)", 0, true},
        {"int", R"("mode": "equals", "value": 2)", 2, true},
        {"int", R"("mode": "equals", "value": 2)", 3, false},
        {"int", R"("mode": "notEqual", "value": 2)", 3, true},
        {"int", R"("mode": "notEqual", "value": 2)", 2, false},
        {"int", R"("mode": "greater", "value": 2)", 3, true},
        {"int", R"("mode": "greater", "value": 2)", 2, false},
        {"int", R"("mode": "less", "value": 2)", 1, true},
        {"int", R"("mode": "less", "value": 2)", 2, false},
    };
    for (const Case& c : cases) {
        // The condition's members are pasted in right after the parameter's name and a comma, so
        // each must be complete JSON members with no comma of its own in front.
        std::string text = std::string(R"({ "parameters": [ { "name": "P", "kind": ")") + c.kind + R"(" } ],
            "states": [ { "name": "A" }, { "name": "B" } ],
            "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "P", )" +
                           c.condition + " } ] } ] }";
        Animator* a = MakeAnimator(MakeController(text, {}));
        // Made a std::string so that the text is compared; == between two char pointers would
        // compare addresses.
        if (std::string(c.kind) == "bool") {
            a->SetBool("P", c.value != 0);
            EXPECT_EQ(a->GetBool("P"), c.value != 0);
        } else {
            a->SetInteger("P", c.value);
            EXPECT_EQ(a->GetInteger("P"), c.value);
        }
        engine.Step();
        // One step decides: neither state has a clip and the transition has no exit time, so the
        // condition alone lets it fire.
        EXPECT_EQ(a->IsInState("B"), c.fires) << c.kind << " " << c.condition << " with " << c.value;
        Destroy(hero);
        engine.Step();
    }
}

TEST_F(AnimatorTest, ParametersAreAddressedByHashedNames) {
    // The hash needs no animator, so an id can be computed once up front and used with animators
    // whose controllers declare that name.
    const int id = Animator::StringToHash("WeaponAnimationNum");
    EXPECT_EQ(id, Animator::StringToHash("WeaponAnimationNum"));
    // Names differ by case alone, and that makes them different parameters.
    EXPECT_NE(id, Animator::StringToHash("weaponAnimationNum"));
    Animator* a = MakeAnimator(MakeController(
        R"({ "parameters": [ { "name": "WeaponAnimationNum", "kind": "int", "default": 3 } ], "states": [ { "name": "A" } ] })",
        {}));
    EXPECT_EQ(a->GetInteger(id), 3) << "the default";
    // Written by id and read by name below: both ways reach the same value.
    a->SetInteger(id, 5);
    EXPECT_EQ(a->GetInteger("WeaponAnimationNum"), 5);
    // The parameter exists but is an integer, so the trigger setter refuses it with a log line.
    // The value must still be 5 at the end.
    a->SetTrigger("WeaponAnimationNum");
    a->SetBool("Missing", true);
    a->SetBool("Missing", true);
    EXPECT_EQ(Log::Count("has no trigger parameter 'WeaponAnimationNum'"), 1);
    EXPECT_EQ(Log::Count("has no bool parameter 'Missing'"), 1) << "logged once, however often";
    EXPECT_EQ(a->GetInteger(id), 5);
}

TEST_F(AnimatorTest, CrossFadeBlendsOverItsDurationAndPlayJumps) {
    const char* text = R"({ "states": [ { "name": "A", "clip": "a" }, { "name": "B", "clip": "b" } ] })";
    Animator* a = MakeAnimator(MakeController(text, {{"a", HoldX(0)}, {"b", HoldX(10)}}));
    engine.Step();
    EXPECT_EQ(X(), 0);
    a->CrossFade("B", 0.5f);
    // No step has run since CrossFade: the target counts as the current state from the call on,
    // while the pose is still A's.
    EXPECT_TRUE(a->IsInState("B"));
    // 15 steps are 0.25 s of the 0.5 s fade, so the weight is 0.5 and x is 0 * 0.5 + 10 * 0.5 = 5.
    engine.Step(15);
    EXPECT_NEAR(X(), 5, 1e-3) << "halfway at half the duration";
    EXPECT_TRUE(a->IsInTransition());
    engine.Step(15);
    EXPECT_NEAR(X(), 10, 1e-4);
    EXPECT_FALSE(a->IsInTransition());

    a->CrossFade("A", 0);
    engine.Step();
    EXPECT_EQ(X(), 0) << "a zero duration is at once";
    a->Play("B");
    EXPECT_TRUE(a->IsInState("B"));
    EXPECT_FALSE(a->IsInTransition());
    engine.Step();
    EXPECT_EQ(X(), 10);
    // B has already played for about half a second during the fade, so 1/60 can only come from a
    // time that Play put back to 0 and one step advanced.
    EXPECT_NEAR(a->GetNormalizedTime(), 1.f / 60, 1e-5) << "Play starts the state from its beginning";
    // An unknown name is logged and leaves the animator in the state it was in, rather than
    // throwing.
    a->Play("C");
    EXPECT_TRUE(a->IsInState("B"));
    EXPECT_TRUE(Log::Contains("has no state 'C'"));
}

TEST_F(AnimatorTest, ATransitionsDurationCrossFadesRotationsToo) {
    // A clip with a single key holds one angle about y, so an angle between 0 and 90 can only come
    // from the blend.
    auto turn = [](float degrees) {
        return MakeClip(R"({ "length": 1, "loop": true, "curves": [ { "property": "rotation",
            "keys": [ { "time": 0, "value": [0, )" +
                        std::to_string(degrees) + R"(, 0] } ] } ] })");
    };
    const char* text = R"({ "parameters": [ { "name": "Turn", "kind": "trigger" } ],
        "states": [ { "name": "A", "clip": "a" }, { "name": "B", "clip": "b" } ],
        "transitions": [ { "from": "A", "to": "B", "duration": 0.2, "conditions": [ { "parameter": "Turn" } ] } ] })";
    Animator* a = MakeAnimator(MakeController(text, {{"a", turn(0)}, {"b", turn(90)}}));
    a->SetTrigger("Turn");
    engine.Step();  // the transition starts: weight 0
    EXPECT_NEAR(math::Angle(hero->transform().localRotation(), math::Identity()), 0, 0.05);
    // The step that starts the transition adds no time to the fade, so these six alone make 0.1 s:
    // weight 0.5, and 45 of the 90 degrees.
    engine.Step(6);  // 0.1 s of 0.2
    EXPECT_NEAR(math::Angle(hero->transform().localRotation(), math::Euler({0, 45, 0})), 0, 0.05);
    engine.Step(6);
    EXPECT_NEAR(math::Angle(hero->transform().localRotation(), math::Euler({0, 90, 0})), 0, 0.05);
}

// One state and no transitions, so only the clip's own time decides which events fire. Each test
// binds "walk" to a clip of its own.
const char* kStepping = R"({ "states": [ { "name": "Walk", "clip": "walk" } ] })";

TEST_F(AnimatorTest, ClipEventsFireOncePerPassEvenWhenAFrameSkipsPastThem) {
    // The event at 0.6 is not a multiple of the 0.25 s frame, so no frame lands on it. It is found
    // only by asking what lies between the previous clip time and the new one.
    auto walk = MakeClip(R"({ "length": 1, "loop": true, "events": [ { "time": 0.6, "function": "Step" } ] })");
    MakeAnimator(MakeController(kStepping, {{"walk", walk}}));
    // Quarter-second frames: clip times 0.25, 0.5, 0.75 (passes 0.6), 1.0, 1.25, 1.5, 1.75 (passes 1.6).
    const int expected[] = {0, 0, 1, 1, 1, 1, 2};
    for (int i = 0; i < 7; ++i) {
        // The second argument is the length of the frame in seconds.
        engine.Step(1, 0.25f);
        EXPECT_EQ(probe->Heard("Step"), expected[i]) << "after frame " << i + 1;
    }
}

TEST_F(AnimatorTest, AFrameLongerThanALapFiresTheEventOnEveryLap) {
    auto shortLoop = MakeClip(R"({ "length": 0.1, "loop": true, "events": [ { "time": 0.05, "function": "Step" } ] })");
    MakeAnimator(MakeController(kStepping, {{"walk", shortLoop}}));
    // The frame covers two and a half laps of 0.1 s. It ends at 0.25, just where the third lap's
    // event lies, and that one does not count as passed yet.
    engine.Step(1, 0.25f);  // passes 0.05 and 0.15
    EXPECT_EQ(probe->Heard("Step"), 2);
}

TEST_F(AnimatorTest, EventsReachEveryOfferingComponentAndUnheardOnesAreLoggedOnce) {
    auto walk = MakeClip(R"({ "name": "Walk", "length": 0.5, "loop": true,
        "events": [ { "time": 0.1, "function": "Step" }, { "time": 0.2, "function": "Nobody" }, { "time": 0.3, "function": "Fail" } ] })");
    MakeAnimator(MakeController(kStepping, {{"walk", walk}}));
    // Added after the animator, so the receivers cannot be a list fixed when the animator was
    // added.
    auto* second = hero->AddComponent<AnimationProbe>();
    engine.Step(90);  // three laps
    EXPECT_EQ(probe->Heard("Step"), 3);
    EXPECT_EQ(second->Heard("Step"), 3);
    EXPECT_EQ(Log::Count("Animation event 'Nobody' of clip 'Walk' on object 'Hero' has no receiver"), 1);
    // Failures are logged each time, unlike a missing receiver, and they stop neither the other
    // component nor later laps: both probes still heard Step three times.
    EXPECT_EQ(Log::Count("handler AnimationEvent: failed on purpose"), 6) << "two receivers, three laps";
    EXPECT_FALSE(Log::Contains("'Fail' of clip")) << "a receiver that failed did receive it";
}

TEST_F(AnimatorTest, AnEventMayChangeTheStateItIsPlayedFrom) {
    auto walk = MakeClip(
        R"({ "length": 1, "loop": true, "events": [ { "time": 0.1, "function": "Step" }, { "time": 0.2, "function": "Step" } ] })");
    Animator* a = MakeAnimator(
        MakeController(R"({ "states": [ { "name": "Walk", "clip": "walk" }, { "name": "Stand", "clip": "stand" } ] })",
                       {{"walk", walk}, {"stand", HoldX(7)}}));
    // The handler calls back into the animator while it is working through this clip's events, so
    // delivery has to cope with the state changing under it.
    probe->onStep = [a] { a->Play("Stand"); };
    // The frame goes from 0 to 0.25 and passes both events, at 0.1 and 0.2; the first one leaves
    // Walk before the second is delivered.
    engine.Step(1, 0.25f);
    EXPECT_EQ(probe->Heard("Step"), 1) << "the rest of the old state's events are dropped";
    EXPECT_TRUE(a->IsInState("Stand"));
    // Stand's pose shows within the same frame, so the pose is taken from the state the events
    // left behind.
    EXPECT_EQ(X(), 7);
}

TEST_F(AnimatorTest, ReEnablingStartsOverAndOnlyEnabledAnimatorsAreDriven) {
    Animator* a = MakeAnimator(MakeController(kIdleRun, {{"idle", HoldX(0)}, {"run", HoldX(10)}}));
    auto* system = engine.FindSystem<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->AnimatorCount(), 1u);
    a->SetTrigger("Run");
    engine.Step();
    EXPECT_TRUE(a->IsInState("Run"));
    hero->SetActive(false);
    // Checked without a step: switching the object off and on takes its animator out of the system
    // and puts it back at once.
    EXPECT_EQ(system->AnimatorCount(), 0u);
    hero->SetActive(true);
    EXPECT_EQ(system->AnimatorCount(), 1u);
    EXPECT_TRUE(a->IsInState("Idle"));
    Destroy(hero);
    // Destroying, unlike SetActive, is given a step to take effect before the count is read.
    engine.Step();
    EXPECT_EQ(system->AnimatorCount(), 0u);
}

TEST_F(AnimatorTest, ACopyStartsFreshAndAnimatesOnlyItself) {
    Animator* a = MakeAnimator(MakeController(kIdleRun, {{"idle", HoldX(0)}, {"run", HoldX(10)}}));
    a->SetTrigger("Run");
    engine.Step();
    GameObject* copy = Instantiate(hero, {0, 0, 0}, math::Identity());
    auto* b = copy->GetComponent<Animator>();
    EXPECT_TRUE(b->IsInState("Idle")) << "state is not copied, only the authored fields";
    engine.Step();
    // The copy is posed by its own Idle at 0 while the original stays at 10 in Run; a shared state
    // or transform would make the two agree.
    EXPECT_EQ(copy->transform().localPosition().x, 0);
    EXPECT_EQ(X(), 10);
    b->SetTrigger("Run");  // in the original's state, the same trigger would lead back to Idle
    engine.Step();
    EXPECT_TRUE(b->IsInState("Run"));
    EXPECT_TRUE(a->IsInState("Run")) << "the copy's trigger is its own";
    EXPECT_EQ(copy->transform().localPosition().x, 10);
}

TEST_F(AnimatorTest, LoadsFromContentAndPlaysOnDescendants) {
    test::FixtureAssets assets;
    Scene inert;
    std::vector<ContentError> errors;
    nlohmann::json doc = R"({ "objects": [ { "name": "Hero",
        "components": [ { "type": "Animator", "controller": "hero.controller.json" } ],
        "children": [ { "name": "Arm" } ] } ] })"_json;
    ASSERT_TRUE(ContentLoader::LoadSceneJson(doc, "test.json", inert, errors)) << ContentLoader::JoinErrors(errors);
    // Adopt runs once, before the loop, and moves all loaded roots into the engine's scene, so
    // each of them is there before the first is awakened.
    for (GameObject* root : scene.Adopt(inert)) scene.Awaken(root);
    hero = scene.Find("Hero");
    auto* a = hero->GetComponent<Animator>();
    // Nothing in this test sets Armed, so the value is the one the loaded controller starts with.
    EXPECT_TRUE(a->GetBool("Armed"));
    a->SetTrigger("Wave");
    engine.Step(16);  // into Wave at the first frame, then a quarter of its lap
    EXPECT_TRUE(a->IsInState("Wave"));
    Transform* arm = hero->transform().Find("Arm");
    // The animator sits on Hero, yet the curve turns its child, so the clip's target is found
    // below the animator's object.
    EXPECT_NEAR(math::Angle(arm->localRotation(), math::Euler({0, 0, 30})), 0, 0.05);
}

TEST(AnimatorController, MalformedControllersNameFileAndPath) {
    struct Case {
        const char* json;
        // A part of the message only. The file name is checked apart from it, and further errors
        // do not matter: the case with a stray exitTime also names an undeclared parameter Q.
        const char* error;
    };
    const Case cases[] = {
        {R"({ "states": [] })", "/states: a controller needs at least one state"},
        {R"({ "states": [ { "name": "A", "clip": "nope" } ] })", "/states/0/clip: cannot load animation clip \"nope\""},
        {R"({ "states": [ { "name": "A" } ], "defaultState": "B" })", "/defaultState: no state \"B\""},
        {R"({ "states": [ { "name": "A" } ], "parameters": [ { "name": "P", "kind": "float" } ] })",
         "/parameters/0/kind: unknown kind \"float\""},
        {R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "/states/1/name: a second state"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "Z", "hasExitTime": true } ] })",
         "/transitions/0/to: no state \"Z\""},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A" } ] })",
         "/transitions/0: needs conditions or an exit time"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A", "exitTime": 0.5,
              "conditions": [ { "parameter": "Q" } ] } ] })",
         "/transitions/0/exitTime: given without \"hasExitTime\": true"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A",
              "conditions": [ { "parameter": "Q" } ] } ] })",
         "/transitions/0/conditions/0/parameter: no parameter \"Q\""},
        {R"({ "states": [ { "name": "A" } ], "parameters": [ { "name": "N", "kind": "int" } ],
              "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "N", "mode": "above", "value": 1 } ] } ] })",
         "/transitions/0/conditions/0/mode: unknown mode \"above\""},
        {R"({ "states": [ { "name": "A" } ], "parameters": [ { "name": "B", "kind": "bool" } ],
              "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "B", "value": 1 } ] } ] })",
         "/transitions/0/conditions/0/value: expected true or false"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "*", "to": "A", "hasExitTime": true } ] })",
         "/transitions/0/hasExitTime: a transition from any state has no exit time"},
        {R"({ "states": [ { "name": "A" } ], "transition": [] })", "/transition: unknown member"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so an error left by an earlier one cannot satisfy the
        // search.
        ContentErrors errors;
        // Takes the place of the clip loader and fails for any path, so the cases read no clip
        // files. One case names a clip, and its error must point at the state's "clip" member.
        auto noClips = [](const std::string& path, ContentErrors& e) {
            e.push_back({path, "", "no such file", {}});
            return std::shared_ptr<AnimationClip>();
        };
        EXPECT_FALSE(AnimatorController::FromText(c.json, "assets/animations/bad.controller.json", errors, noClips))
            << c.json;
        const std::string error = ToLines(errors);
        EXPECT_NE(error.find("assets/animations/bad.controller.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "wanted \"" << c.error << "\" in: " << error;
    }
}

TEST(AnimatorController, AStatesBrokenClipIsReportedWithBothFiles) {
    test::FixtureAssets assets;
    ContentErrors errors;
    EXPECT_FALSE(AssetDatabase::Load<AnimatorController>("broken.controller.json", errors));
    const std::string error = ToLines(errors);
    // The two errors must be neighbours in this order: first the place in the controller that
    // asked for the clip, then the place in the clip that is wrong.
    EXPECT_NE(error.find("assets/broken.controller.json: /states/0/clip: cannot load animation clip "
                         "\"broken.clip.json\"\nassets/broken.clip.json: /curves/0/keys/1/time"),
              std::string::npos)
        << error;
}

}  // namespace
}  // namespace sf

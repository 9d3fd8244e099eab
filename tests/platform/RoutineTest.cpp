// Routines: first step at once, waits in game time, stop by handle, errors end the routine.
#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "platform/Log.h"

namespace sf {
namespace {

// Starts routines on a component and steps the engine by hand, so the frame in which a wait ends
// can be counted. The routines report through variables or a log that the test passes by
// reference.
class Routines : public ::testing::Test {
protected:
    // The log is shared by all tests, and one below counts its messages.
    void SetUp() override { Log::Clear(); }
    Engine engine;
    // Declared after engine because its initialiser already creates an object in that engine's
    // scene.
    test::Recorder* owner = engine.scene().CreateObject("Owner")->AddComponent<test::Recorder>();
};

Routine WaitThenSet(float seconds, bool& flag, int& resumedFrame) {
    co_await WaitForSeconds(seconds);
    flag = true;
    resumedFrame = int(Time().frameCount);
}

// Frames of 1/60 s until a wait of `seconds` ends at `scale`, or -1 within `limit` frames.
int FramesUntilDone(Engine& engine, Component* owner, float seconds, float scale, int limit) {
    bool done = false;
    int frame = -1;
    Time().timeScale = scale;
    // Taken before the start, so the result is the number of steps until the routine resumed.
    unsigned long long start = Time().frameCount;
    owner->StartRoutine(WaitThenSet(seconds, done, frame));
    for (int i = 0; i < limit && !done; ++i) engine.Step();
    return done ? frame - int(start) : -1;
}

struct TimingCase {
    float seconds, scale;
    int frames;  // -1: never within the limit
};

TEST_F(Routines, WaitsCountGameTime) {
    const TimingCase cases[] = {
        {0.3f, 1.f, 18},     // 0.3 s at 60 frames a second
        {0.3f, 0.15f, 120},  // 2 s of real time
        {0.3f, 0.f, -1},     // time scale 0 holds it
        {0.f, 1.f, 1},       // zero waits a frame
    };
    // At 60 frames a second, 0.3 s is 18 frames. At scale 0.15 a frame adds only 0.0025 s, so it
    // takes 120, well within the limit of 400.
    for (const auto& c : cases) {
        EXPECT_EQ(FramesUntilDone(engine, owner, c.seconds, c.scale, 400), c.frames)
            << c.seconds << " s at scale " << c.scale;
    }
}

// The log is held by reference across the waits, so it must live until the routine ends.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame();
    log.push_back("second");
    co_await WaitForEndOfFrame();
    log.push_back("end");
}

TEST_F(Routines, FirstStepRunsInsideStart) {
    std::vector<std::string> log;
    owner->StartRoutine(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    // One step covers both waits: the next frame's resume and then the end of that same frame.
    engine.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "end"}));
}

TEST_F(Routines, StoppedRoutineNeverResumes) {
    bool done = false;
    int frame = 0;
    RoutineHandle h = owner->StartRoutine(WaitThenSet(0.1f, done, frame));
    EXPECT_TRUE(h.IsRunning());
    owner->StopRoutine(h);
    owner->StopRoutine(h);  // stopping a finished one does nothing
    // The wait would end after about 6 frames, so 20 steps would show a routine that was still
    // alive.
    engine.Step(20);
    EXPECT_FALSE(done);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, EndsWithItsObject) {
    bool done = false;
    int frame = 0;
    RoutineHandle h = owner->StartRoutine(WaitThenSet(0.1f, done, frame));
    // The object goes at the end of the coming frame, long before the 0.1 s are over.
    Destroy(&owner->gameObject());
    engine.Step(20);
    EXPECT_FALSE(done);
    EXPECT_FALSE(h.IsRunning());
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner");
    co_await WaitForSeconds(0.05f);
    log.push_back("inner done");
}

// Awaiting Inner runs its first step at once, which is why "inner" is logged before any engine
// step.
Routine Outer(std::vector<std::string>& log) {
    co_await Inner(log);
    log.push_back("outer done");
}

TEST_F(Routines, AwaitingAnotherRoutineWaitsForItsEnd) {
    std::vector<std::string> log;
    owner->StartRoutine(Outer(log));
    EXPECT_EQ(log, std::vector<std::string>{"inner"});
    engine.Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

Routine Broken(Ref<GameObject> missing, bool& after) {
    // Moves the error into a later frame, so it is raised inside the engine's step and not inside
    // StartRoutine.
    co_await NextFrame();
    missing->name = "x";
    after = true;
}

TEST_F(Routines, ErrorEndsOnlyTheRoutineAndIsLogged) {
    bool after = false;
    owner->StartRoutine(Broken(Ref<GameObject>(), after));
    engine.Step(3);
    EXPECT_FALSE(after);
    // One entry after three steps: the routine is not resumed to fail again, and the message names
    // the object and component it ran on.
    EXPECT_EQ(Log::Count("object 'Owner' component Recorder handler routine"), 1);
}

}  // namespace
}  // namespace sf

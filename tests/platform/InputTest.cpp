// Input: scripted taps, SDL finger and mouse events, the primary pointer.
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Screen.h"

namespace sf {
namespace {

// Steps an engine frame by frame and reads the input state after each step. The screen is global
// and one test resizes it, so it is reset on both sides. The numbers below rest on its default of
// 540 by 960 pixels.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Screen() = ScreenInfo{}; }
    void TearDown() override { Screen() = ScreenInfo{}; }

    // Builds a touch event as SDL reports it: x and y are fractions of the window from 0 to 1,
    // measured from the top left.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Coordinates are in window units, not drawable pixels. The which argument names the mouse;
    // SDL_TOUCH_MOUSEID there marks an event that SDL made from a touch.
    static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The primary pointer as one string per frame: "D" down, "H" held, "U" up, "-" none.
    std::string PrimaryState() const {
        // Down is asked first because the button also counts as held in the frame it goes down;
        // the other way round, a press would read as "H".
        if (input.GetMouseButtonDown(0)) return "D";
        if (input.GetMouseButtonUp(0)) return "U";
        return input.GetMouseButton(0) ? "H" : "-";
    }
    std::string RunFrames(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            // Step comes first, so each letter describes the frame that has just run.
            engine.Step();
            out += PrimaryState();
        }
        return out;
    }

    Engine engine;
    // Members are initialised in the order they are declared, so the input is fetched once the
    // engine exists. Keep it below the engine.
    Input& input = GetInput();
};

TEST_F(InputTest, ScriptedTapIsPressedOnlyInItsFrameAtItsPoint) {
    // Frames count from 1, so 29 steps stop just short of the tap. With no hold given it lasts one
    // frame: down in 30, up in 31.
    input.script().AddTap(30, {270, 480});
    engine.Step(29);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(input.touchCount(), 0);

    engine.Step();  // frame 30
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.mousePosition(), Vec3(270, 480, 0));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(270, 480));

    engine.Step();  // frame 31: released
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // A lifted finger stays in the list for one more frame with phase Ended, so that a reader can
    // see the release; it is gone a frame later.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    engine.Step();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, ScriptedTapsHoldAndFollowEachOther) {
    struct Case {
        std::vector<ScriptedTap> taps;
        std::string frames;  // primary pointer in frames 1..n
    };
    // Each tap is its frame, its point and how many frames it is held. In the first case a tap at
    // frame 2 held for 3 is down in 2, still held in 3 and 4, and up in 5. In the last case the
    // fingers lift in frames 3 and 5, so the pointer reports its one release in 5.
    const Case cases[] = {
        {{{2, {10, 10}, 3}}, "-DHHU-"},
        // A tap in the frame the last one lifts waits a frame: a press never hides a release.
        {{{1, {10, 10}, 1}, {2, {20, 20}, 1}}, "DUDU-"},
        // Overlapping taps are two fingers; the pointer is held until both lift.
        {{{1, {10, 10}, 2}, {2, {20, 20}, 3}}, "DHHHU-"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh engine, with the input fetched after it, so that its frame 1 is
        // the first Step below.
        Engine local;
        Input& in = GetInput();
        for (auto& tap : c.taps) in.script().AddTap(tap);
        std::string seen;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            local.Step();
            seen += in.GetMouseButtonDown(0) ? "D" : in.GetMouseButtonUp(0) ? "U" : in.GetMouseButton(0) ? "H" : "-";
        }
        EXPECT_EQ(seen, c.frames) << "first tap at frame " << c.taps.front().frame;
    }
}

// A script may put thousands of taps on one frame: each is its own finger, pressed
// in that frame and lifted in the next, and the ids and slots they free are reused
// lowest first.
TEST_F(InputTest, TwentyThousandTapsOnOneFrameAreTwentyThousandFingers) {
    constexpr int kTaps = 20000;
    // Lays the taps out 540 to a row, so the 20000 fill rows 0 to 37 and no two share a point.
    for (int i = 0; i < kTaps; ++i) input.script().AddTap(2, {float(i % 540), float(i / 540)});
    input.script().AddTap(5, {7, 8});
    engine.Step(2);
    ASSERT_EQ(input.touchCount(), kTaps);
    std::vector<bool> seen(kTaps, false);
    for (const Touch& t : input.touches()) {
        // The ids must be exactly 0 to 19999: as many touches as ids, each in range and none seen
        // twice. The range check is an ASSERT because the id indexes the vector on the next line.
        ASSERT_TRUE(t.fingerId >= 0 && t.fingerId < kTaps) << t.fingerId;
        EXPECT_FALSE(seen[size_t(t.fingerId)]) << t.fingerId;
        seen[size_t(t.fingerId)] = true;
        EXPECT_EQ(t.phase, TouchPhase::Began);
    }
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.script().heldCount(), size_t(kTaps));
    engine.Step();
    ASSERT_EQ(input.touchCount(), kTaps);
    for (const Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    engine.Step(2);  // frame 5: the last tap alone
    ASSERT_EQ(input.touchCount(), 1);
    // All the ids were freed when the crowd lifted, and the lowest is handed out again.
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(7, 8));
    // A tap stops being pending once it has gone down, even though this one is still held.
    EXPECT_EQ(input.script().pendingCount(), 0u);
}

TEST_F(InputTest, BotTapGoesDownInTheNextFrame) {
    engine.Step(4);
    input.QueueTap({100, 200});
    EXPECT_FALSE(input.GetMouseButton(0)) << "nothing changes inside the current frame";
    // The tap is queued during frame 4, so these letters stand for frames 5, 6 and 7.
    EXPECT_EQ(RunFrames(3), "DU-");
    EXPECT_EQ(input.mousePosition(), Vec3(100, 200, 0)) << "the pointer stays where it lifted";
}

TEST_F(InputTest, ScriptFileEntriesAreCheckedAndNamed) {
    ScriptedInput ok;
    std::string error;
    // The entries needn't be in frame order, and "hold" may be left out.
    ASSERT_TRUE(ok.LoadJson(
        nlohmann::json::parse(R"([{"frame": 30, "x": 270, "y": 480}, {"frame": 5, "x": 1.5, "y": 2, "hold": 4}])"),
        "taps.json", error))
        << error;
    EXPECT_EQ(ok.pendingCount(), 2u);

    struct Bad {
        const char* doc;
        const char* error;
    };
    // The number in a path is the entry's index from zero. The third document has a valid first
    // entry before the bad one, so the pending count of 0 below shows that one mistake rejects the
    // whole file.
    const Bad cases[] = {
        {R"({"frame": 1})", "taps.json: expected an array"},
        {R"([{"frame": 0, "x": 1, "y": 1}])", "taps.json: /0/frame: expected a whole number from 1 up, got 0"},
        {R"([{"frame": 1, "x": 1, "y": 1}, {"frame": 2, "x": "left", "y": 1}])", "taps.json: /1/x: expected a number"},
        {R"([{"frame": 1, "x": 1}])", "taps.json: /0: missing \"y\""},
        {R"([{"frame": 1, "x": 1, "y": 1, "hold": 1.5}])", "taps.json: /0/hold: expected a whole number"},
        {R"([{"frame": 1, "x": 1, "y": 1, "fingers": 2}])", "taps.json: /0/fingers: unknown field"},
        {R"([3])", "taps.json: /0: expected an object"},
    };
    for (const Bad& c : cases) {
        ScriptedInput script;
        EXPECT_FALSE(script.LoadJson(nlohmann::json::parse(c.doc), "taps.json", error)) << c.doc;
        // Only part of the message is compared, as it may go on to say what was found instead.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.doc << " gave: " << error;
        EXPECT_EQ(script.pendingCount(), 0u) << "nothing is added from a bad file";
    }
    ScriptedInput missing;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/taps.json", error));
    EXPECT_EQ(error, "/nonexistent/taps.json: /: no such file");
}

TEST_F(InputTest, FingersConvertFromNormalisedTopLeftToPixelsFromBottomLeft) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 501, 0.25f, 0.25f));
    engine.Step();
    ASSERT_EQ(input.touchCount(), 1);
    // x is 0.25 * 540 = 135. y is flipped to count from the bottom: 960 - 0.25 * 960 = 720. SDL's
    // finger 501 becomes id 0, the lowest one free.
    EXPECT_EQ(input.GetTouch(0).position, Vec2(135, 720));
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the first touch is the primary pointer";
    EXPECT_EQ(input.mousePosition(), Vec3(135, 720, 0));

    input.HandleEvent(Finger(SDL_FINGERMOTION, 501, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 502, 1.f, 1.f));
    engine.Step();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // The finger went from (135, 720) to (270, 480), so y falls as it moves down the screen.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(135, -240));
    EXPECT_EQ(input.GetTouch(1).position, Vec2(540, 0));
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(input.GetMouseButtonDown(0)) << "a second finger is not a new primary press";

    input.HandleEvent(Finger(SDL_FINGERUP, 501, 0.5f, 0.5f));
    engine.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // The second finger had no event in this frame, which makes it Stationary.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
    EXPECT_TRUE(input.GetMouseButton(0)) << "held while any finger is down";

    input.HandleEvent(Finger(SDL_FINGERDOWN, 503, 0.f, 0.f));
    engine.Step();
    ASSERT_EQ(input.touchCount(), 2);
    // The ended touch has left the list, so finger 502 moves up to index 0 and the new finger
    // takes index 1 with id 0. Index and id differ here: follow a finger by its id.
    EXPECT_EQ(input.GetTouch(1).fingerId, 0) << "a lifted finger's id is given to the next one";
    EXPECT_EQ(input.GetTouch(1).position, Vec2(0, 960));
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.1f, 0.1f));
    // All four events arrive before the first step. Each change gets a frame of its own; taken
    // together in one frame, the quick taps would be lost to code that looks once per frame.
    EXPECT_EQ(RunFrames(5), "DUDU-");
    EXPECT_EQ(input.mousePosition(), Vec3(54, 864, 0));
}

TEST_F(InputTest, MouseUsesDrawablePixelsAndIgnoresTouchEchoes) {
    Screen() = ScreenInfo{1080, 1920, 2.f};
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 200;
    input.HandleEvent(move);
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200));
    engine.Step();
    // The screen's third value scales window units to pixels: x is 100 * 2 = 200 and y is 1920 -
    // 200 * 2 = 1520.
    EXPECT_EQ(input.mousePosition(), Vec3(200, 1520, 0));
    // SDL numbers the right button 3; here it is button 1, with 0 for the left.
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(0)) << "the right button is not the primary pointer";

    // This differs from the next press only in its mouse id. The finger events already report the
    // touch, so counting the copy would press twice.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID));
    engine.Step();
    EXPECT_FALSE(input.GetMouseButton(0)) << "SDL's mouse copy of a touch is not a second press";

    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.MouseDeviceButtonDown());
    EXPECT_EQ(input.mousePosition(), Vec3(20, 1880, 0));
    EXPECT_TRUE(input.GetMouseButton(1)) << "the right button is still held";
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20));
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(InputTest, LosingFocusReleasesWhatIsHeld) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    engine.Step();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    // The releases may never reach a window that has lost focus, so without this event the finger
    // and the button could stay held for good.
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    engine.Step();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    // The touch ends as if the finger had lifted, with an Ended frame, instead of vanishing from
    // the list.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace sf

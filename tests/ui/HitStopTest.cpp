// The freeze of a hit: it holds the clock for its real time, then gives back the time
// scale it found, unless something else changed the scale meanwhile.
#include "ui/HitStop.h"

#include <gtest/gtest.h>

namespace sf {
namespace {

constexpr float kFrame = 1.f / 60.f;

struct Case {
    const char* name;
    float found;      // the time scale when the hit lands
    float changedTo;  // set by someone else during the freeze; < 0: nobody
    float expected;   // the time scale once the freeze is over
};

TEST(HitStop, RestoresTheTimeScaleItFoundUnlessItWasChangedMeanwhile) {
    const Case cases[] = {
        {"full speed", 1.f, -1, 1.f},
        {"in slow motion", 0.27f, -1, 0.27f},
        {"slow motion ends during the freeze", 0.27f, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Time().timeScale = c.found;
        engine.Frame(kFrame);
        HitStop::Start(0.05f);
        EXPECT_FLOAT_EQ(Time().timeScale, c.found * 0.05f);
        engine.Frame(kFrame);
        if (c.changedTo >= 0) Time().timeScale = c.changedTo;
        const double gameTimeBefore = Time().time;
        engine.Frame(kFrame);
        if (c.changedTo < 0) {
            EXPECT_LT(Time().time - gameTimeBefore, kFrame * c.found * 0.1) << "the clock is held";
        }
        for (int i = 0; i < 3; ++i) engine.Frame(kFrame);  // 0.05 s of real time has passed
        EXPECT_FLOAT_EQ(Time().timeScale, c.expected);
        EXPECT_FALSE(engine.FindSystem<HitStop>()->active());
    }
}

TEST(HitStop, ASecondHitLengthensTheFreezeAndKeepsTheFirstScale) {
    Engine engine;
    Time().timeScale = 0.5f;
    HitStop::Start(0.05f);
    engine.Frame(kFrame);
    HitStop::Start(0.1f);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.025f) << "not frozen twice over";
    for (int i = 0; i < 4; ++i) engine.Frame(kFrame);
    EXPECT_TRUE(engine.FindSystem<HitStop>()->active()) << "the second, longer freeze still runs";
    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
    EXPECT_FLOAT_EQ(Time().timeScale, 0.5f);
}

}  // namespace
}  // namespace sf

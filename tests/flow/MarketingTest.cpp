// The analytics hook across several openings of the game scene: which level number it
// reports on, and what it stores under "Level".
#include "flow/Marketing.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/PrefsStore.h"

namespace sf {
namespace {

class MarketingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPrefs(store.get());
        Analytics::Instance().ClearEvents();
    }
    void TearDown() override { SetPrefs(nullptr); }

    // One opening of a scene named `scene`: the hook starts, then each level ends
    // as won ('w') or failed ('f'). Returns what the service recorded.
    std::vector<AnalyticsEvent> Open(const std::string& scene, const std::string& ends) {
        Analytics::Instance().ClearEvents();
        Engine engine;
        engine.scene().name = scene;
        auto* hook = engine.scene().CreateObject("Marketing")->AddComponent<Marketing>();
        engine.Step();
        for (char end : ends) {
            if (end == 'w')
                hook->LevelEnd();
            else
                hook->LevelFailed();
        }
        return Analytics::Instance().Events();
    }

    std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
};

struct OpeningCase {
    const char* scene;
    const char* ends;
    const char* level;  // the level every report of the opening names
    bool byName;
    int storedAfter;  // "Level" after the opening
};

TEST_F(MarketingTest, ReportsOnePerOpeningAndCountsOpeningsWithAWin) {
    const OpeningCase openings[] = {
        {"GameScene", "w", "1", false, 1},          // fresh install
        {"GameScene", "f", "2", false, 1},          // a loss stores nothing
        {"GameScene", "fww", "2", false, 2},        // so the number comes again; three wins store it once
        {"BossScene", "w", "boss_level", true, 3},  // by name, but the number is still stored
        {"GameScene", "", "4", false, 3},
    };
    for (const OpeningCase& o : openings) {
        SCOPED_TRACE(std::string(o.scene) + " " + o.ends);
        std::vector<AnalyticsEvent> events = Open(o.scene, o.ends);
        ASSERT_EQ(events.size(), 1 + std::string(o.ends).size());
        EXPECT_EQ(events[0].event, "ProgressionStart");
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].level, o.level);
            EXPECT_EQ(events[i].byName, o.byName);
            if (i > 0) {
                EXPECT_EQ(events[i].event, o.ends[i - 1] == 'w' ? "ProgressionComplete" : "ProgressionFailed");
            }
        }
        EXPECT_EQ(store->GetInt("Level", -1), o.storedAfter);
    }
}

TEST_F(MarketingTest, ReadsTheStoredNumberWithoutCreatingIt) {
    Open("GameScene", "f");
    EXPECT_FALSE(store->HasKey("Level"));
}

}  // namespace
}  // namespace sf

// A missing reference, a missing component or an index out of range ends the handler
// that hit it, with one log line, and the frame goes on.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sf {
namespace {

class Other : public Component {
    SF_COMPONENT(Other)
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Faulty : public Component {
    SF_COMPONENT(Faulty)
public:
    int kind = 0;
    int reachedAfterFault = 0;
    Ref<GameObject> missing;
    std::vector<int> list;
    void Update() override {
        if (kind == 0) missing->name = "never";
        if (kind == 1) (void)gameObject().RequireComponent<Other>();
        if (kind == 2) At(list, 3) = 1;
        ++reachedAfterFault;
    }
};

TEST(HandlerErrors, EndTheHandlerAndLogOneLineEach) {
    const char* fragments[] = {"missing reference", "has no component", "out of range"};
    for (int kind = 0; kind < 3; ++kind) {
        Log::Clear();
        Engine engine;
        GameObject* o = engine.scene().CreateObject("Crate");
        auto* f = o->AddComponent<Faulty>();
        f->kind = kind;
        GameObject* next = engine.scene().CreateObject("Next");
        auto* other = next->AddComponent<Other>();
        engine.Step(2);
        EXPECT_EQ(f->reachedAfterFault, 0) << "the broken handler never goes on";
        EXPECT_EQ(other->updates, 2) << "the next handler still runs";
        EXPECT_EQ(Log::Count("object 'Crate' component Faulty handler Update"), 2);
        EXPECT_EQ(Log::Count(fragments[kind]), 2) << fragments[kind];
    }
}

}  // namespace
}  // namespace sf

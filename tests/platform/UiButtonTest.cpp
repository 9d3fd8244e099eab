// Buttons: which presses click them, when listeners run, bindings by name, tints.
#include <gtest/gtest.h>

#include "UiFixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace sf {
namespace {

// Counts its per-frame steps, so a listener can tell whether this frame's ran yet.
class UiFrameProbe : public Component {
    SF_COMPONENT(UiFrameProbe)
public:
    void Update() override { ++updates; }
    int updates = 0;
};
SF_REGISTER_COMPONENT(UiFrameProbe)

// Offers operations for authored bindings.
class UiClickTarget : public Component {
    SF_COMPONENT(UiClickTarget)
public:
    // Maps the operation names used in authored bindings to methods. Fail throws on purpose, so
    // that a test can see what an error does to the bindings after it.
    bool InvokeOperation(std::string_view op) override {
        return CallOperation<UiClickTarget>(op,
                                            {{"PlayNext", &UiClickTarget::PlayNext}, {"Fail", &UiClickTarget::Fail}});
    }
    void PlayNext() { ++plays; }
    void Fail() { throw std::runtime_error("no next level"); }
    int plays = 0;
};
SF_REGISTER_COMPONENT(UiClickTarget)

class UiButton : public test::UiScene {
protected:
    void SetUp() override {
        // The base must set up first, because Load and Get below work on the scene it provides.
        UiScene::SetUp();
        Load(test::CanvasWithButton());
        play = Get<ui::Button>("Play");
        // Registered before any listener a test adds. It stores frame numbers rather than a bare
        // count, so tests can check when a click came as well as how many there were.
        play->onClick.AddListener([this] { clickFrames.push_back(Time().frameCount); });
    }
    ui::Button* play = nullptr;
    std::vector<unsigned long long> clickFrames;
    const Vec2 onButton{270, 480};
    const Vec2 onLabelEdge{172, 432};
    const Vec2 offButton{270, 700};
};

TEST_F(UiButton, ListenersRunInTheFrameOfTheReleaseBeforeItsSteps) {
    auto* probe = engine.scene().CreateObject("Probe")->AddComponent<UiFrameProbe>();
    // Stays -1 if the listener never runs, which cannot be mistaken for a click before the first
    // update.
    int updatesAtClick = -1;
    play->onClick.AddListener([&] { updatesAtClick = probe->updates; });
    input.script().AddTap(3, onButton);  // pressed in frame 3, released in frame 4
    engine.Step(3);
    EXPECT_TRUE(clickFrames.empty()) << "a press alone does not click";
    engine.Step();
    EXPECT_EQ(clickFrames, (std::vector<unsigned long long>{4}));
    // Frames 1 to 3 have each added one update. Had the listener run after frame 4's Update, it
    // would have read 4.
    EXPECT_EQ(updatesAtClick, 3) << "the listener ran before frame 4's per-frame steps";
    // Further frames without input must not repeat the click.
    engine.Step(3);
    EXPECT_EQ(clickFrames.size(), 1u);
}

TEST_F(UiButton, ClicksOnlyWhenThePressBeganAndEndedOnIt) {
    struct Case {
        const char* name;
        Vec2 from, to;
        size_t clicks;
    };
    const Case cases[] = {
        {"on, released on", onButton, onButton, 1},
        {"on its label, released on", onLabelEdge, onButton, 1},
        {"began off, released on", offButton, onButton, 0},
        {"began on, released off", onButton, offButton, 0},
    };
    for (const Case& c : cases) {
        clickFrames.clear();
        Gesture(c.from, c.to);
        EXPECT_EQ(clickFrames.size(), c.clicks) << c.name;
    }
}

TEST_F(UiButton, MouseClicksAsItsOwnPointer) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 270;
    e.button.y = 480;  // window points from the top left: the middle
    input.HandleEvent(e);
    // The press and the release are handled in separate frames, as with a real click.
    engine.Step();
    // The same event is sent again with only its type changed, so the release keeps the button and
    // position of the press.
    e.type = SDL_MOUSEBUTTONUP;
    input.HandleEvent(e);
    engine.Step();
    EXPECT_EQ(clickFrames.size(), 1u);
}

TEST_F(UiButton, NotInteractableCatchesPressesButDoesNotClick) {
    auto* group = Object("Canvas")->AddComponent<ui::CanvasGroup>();
    struct Case {
        const char* name;
        bool buttonInteractable, groupInteractable;
        size_t clicks;
    };
    // The button's own switch and the group's must both be on; either one alone blocks the click.
    const Case cases[] = {
        {"interactable", true, true, 1},
        {"switched off", false, true, 0},
        {"under a group that is not interactable", true, false, 0},
    };
    for (const Case& c : cases) {
        clickFrames.clear();
        play->interactable = c.buttonInteractable;
        group->interactable = c.groupInteractable;
        Gesture(onButton, onButton);
        EXPECT_EQ(clickFrames.size(), c.clicks) << c.name;
        // The expected click count doubles as the expected state: 1 for interactable, 0 for not.
        EXPECT_EQ(play->IsInteractable(), c.clicks == 1) << c.name;
        EXPECT_EQ(Get<ui::Image>("Play")->tint(), c.clicks ? play->normalColor : play->disabledColor) << c.name;
        // A disabled button still takes the hit, so a tap on it does not fall through to whatever
        // lies behind.
        EXPECT_TRUE(ui::EventSystem::current()->RaycastObject(onButton)) << c.name << ": still in the way";
    }
}

TEST_F(UiButton, PressedTintWhileHeldOverIt) {
    auto* image = Get<ui::Image>("Play");
    Finger(SDL_FINGERDOWN, 1, onButton);
    engine.Step();
    EXPECT_TRUE(play->isPressed());
    EXPECT_EQ(image->tint(), play->pressedColor);
    // The tint multiplies the image's own colour channel by channel and does not replace it.
    EXPECT_EQ(image->DrawColor(1).r, image->color.r * play->pressedColor.r);
    Finger(SDL_FINGERMOTION, 1, offButton);
    engine.Step();
    EXPECT_FALSE(play->isPressed()) << "dragged off: the button looks normal again";
    EXPECT_EQ(image->tint(), play->normalColor);
    // The finger is lifted where it was dragged to, so the press that began on the button ends
    // without a click.
    Finger(SDL_FINGERUP, 1, offButton);
    engine.Step();
    EXPECT_TRUE(clickFrames.empty());
}

TEST_F(UiButton, AuthoredBindingsCallOperationsByName) {
    // This load adds to the scene: the first canvas stays, and the new one covers it through its
    // higher sortingOrder. The third binding names a component that does not offer PlayNext, so it
    // can only log.
    Load(nlohmann::json::parse(R"([
      {"id": "gm", "name": "GameManager", "components": [{"type": "UiClickTarget"}, {"type": "UiFrameProbe"}]},
      {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 1}],
       "children": [{"name": "Next", "components": [
         {"type": "RectTransform", "sizeDelta": [1080, 1920]}, {"type": "Image"},
         {"type": "Button", "onClick": [
            {"target": {"ref": "gm"}, "operation": "PlayNext"},
            {"target": {"ref": "gm"}, "operation": "Fail"},
            {"target": {"ref": "gm"}, "component": "UiFrameProbe", "operation": "PlayNext"},
            {"target": {"ref": "gm"}, "operation": "PlayNext"}]}]}]}
    ])"));
    Gesture(onButton, onButton);
    // The bindings run in order: PlayNext, the throwing Fail, the one that finds no operation,
    // PlayNext again. A count of 2 shows that the last one still ran after both failures.
    EXPECT_EQ(Get<UiClickTarget>("GameManager")->plays, 2)
        << "each binding to PlayNext ran; the failing one ended alone";
    EXPECT_TRUE(clickFrames.empty()) << "the canvas sorted on top caught the tap";
    EXPECT_TRUE(Log::Contains("UiClickTarget handler Fail: no next level"));
    EXPECT_TRUE(Log::Contains("no component UiFrameProbe of 'GameManager' offers operation 'PlayNext'"));
}

TEST_F(UiButton, ListenerErrorEndsOnlyThatListener) {
    // Sits between the listener from SetUp and the one added below, so the checks cover a listener
    // on each side of the error.
    play->onClick.AddListener([] { throw std::runtime_error("boom"); });
    bool after = false;
    play->onClick.AddListener([&] { after = true; });
    Gesture(onButton, onButton);
    EXPECT_EQ(clickFrames.size(), 1u);
    EXPECT_TRUE(after);
    EXPECT_TRUE(Log::Contains("object 'Play' component Button handler onClick listener: boom"));
}

}  // namespace
}  // namespace sf

// "Is this pointer over the interface": for a finger by its id, and for the mouse.
#include <gtest/gtest.h>

#include <functional>

#include "UiFixtures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace sf {
namespace {

class UiPointerOver : public test::UiScene {
protected:
    // The scene holds just the canvas with the button.
    void Fresh() {
        // Cases switch things off in the scene, so each starts from a newly built one, with the
        // old objects gone before the names are looked up again.
        for (auto& o : engine.scene().objects()) Destroy(o.get());
        engine.Step();
        Load(test::CanvasWithButton());
    }
    // Puts finger 0 down and the mouse at `at`, and answers for both.
    std::pair<bool, bool> Ask(Vec2 at) {
        Finger(SDL_FINGERDOWN, 4, at);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = int(at.x);
        // SDL counts mouse rows from the top, while `at` counts from the bottom: y 800 on a 960
        // high screen becomes 160.
        move.motion.y = int(float(Screen().height) - at.y);
        input.HandleEvent(move);
        engine.Step();
        EXPECT_EQ(input.touchCount(), 1);
        // The interface is asked with the id that Input gives the touch, not with SDL's finger id
        // 4.
        int id = input.GetTouch(0).fingerId;
        bool finger = ui::EventSystem::current()->IsPointerOverGameObject(id);
        bool mouse = ui::EventSystem::current()->IsPointerOverGameObject();
        Finger(SDL_FINGERUP, 4, at);
        // Lets the lifted finger leave the touch list, since the next case expects exactly one
        // touch.
        engine.Step(2);
        return {finger, mouse};
    }
};

TEST_F(UiPointerOver, AnswersForFingersAndTheMouse) {
    struct Case {
        const char* name;
        std::function<void()> change;
        Vec2 at;
        bool over;
    };
    // The label stretches over the whole button, so it still catches the pointer when the image
    // doesn't. Alpha plays no part in the answer. The CanvasGroup on "Play" covers the label as
    // well, so nothing is left to hit there.
    const Case cases[] = {
        {"over the button", [] {}, {270, 480}, true},
        {"over empty screen", [] {}, {270, 800}, false},
        {"over a label whose image taps pass through",
         [&] { Get<ui::Graphic>("Play")->raycastTarget = false; },
         {270, 480},
         true},
        {"over a button that is fully transparent", [&] { Get<ui::Graphic>("Play")->color.a = 0; }, {270, 480}, true},
        {"over an inactive canvas", [&] { Object("Canvas")->SetActive(false); }, {270, 480}, false},
        {"over a switched-off canvas", [&] { Get<ui::Canvas>("Canvas")->SetEnabled(false); }, {270, 480}, false},
        {"over a branch that lets taps through",
         [&] { Object("Play")->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false; },
         {270, 480},
         false},
    };
    for (const Case& c : cases) {
        Fresh();
        // Runs after Fresh, because the lambdas look their objects up by name in the new scene.
        c.change();
        auto [finger, mouse] = Ask(c.at);
        EXPECT_EQ(finger, c.over) << c.name << " (finger)";
        EXPECT_EQ(mouse, c.over) << c.name << " (mouse)";
    }
}

TEST_F(UiPointerOver, FingerThatIsNotDownIsNotOver) {
    Fresh();
    Finger(SDL_FINGERDOWN, 4, {270, 480});
    engine.Step();
    EXPECT_TRUE(ui::EventSystem::current()->IsPointerOverGameObject(0));
    // Id 1 belongs to no touch, so the answer is false even with another finger on the button.
    EXPECT_FALSE(ui::EventSystem::current()->IsPointerOverGameObject(1));
}

}  // namespace
}  // namespace sf

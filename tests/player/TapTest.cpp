// Taps: the ray goes through the pixel under the finger, a tap on the interface fires
// nothing, and a hit box within arm's reach is punched instead of shot.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "player/PlayerScene.h"

#include "platform/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace sf {
namespace {

using Taps = test::PlayerScene;

TEST_F(Taps, TapOnAHeadDeepInTheLevelHitsIt) {
    Open("player/enemy_aside.json");
    ASSERT_TRUE(PassTheDoor());
    player().SetStartPosition({0, 0, 60});
    ASSERT_TRUE(StepUntil([&] { return TargetingHitBox(); }, 60));
    Transform& head = *enemy().transform().Find("Head");
    // Let the body turn until the head is well inside the view.
    ASSERT_TRUE(StepUntil(
        [&] {
            const Vec2 p = ScreenPointOf(head.position());
            return p.x > 100 && p.x < 440;
        },
        600));
    const Vec2 onHead = ScreenPointOf(head.position());
    // At this depth the world point under the finger, taken as a direction from the
    // camera, passes beside the head: the ray has to go through the pixel instead.
    Camera& camera = *Camera::main();
    const Vec3 eye = camera.transform().position();
    const Vec3 deep = camera.ScreenToWorldPoint({onHead.x, onHead.y, 1000});
    RaycastHit naive;
    const bool naiveHit = Physics().Raycast(eye, deep, naive, 100);
    ASSERT_TRUE(!naiveHit || &naive.collider->transform() != &head) << "the layout no longer shows the fault";

    Tap(onHead);
    RunGameTime(0.3);
    EXPECT_TRUE(enemy().IsDead());
    EXPECT_EQ(statistic().HeadShots, 1);
}

// Mouse events as SDL gives them, in whole window points from the top left; returns
// the screen point clicked.
Vec2 Click(Vec2 screenPoint) {
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(screenPoint.x);
    e.button.y = int(float(Screen().height) - screenPoint.y);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        GetInput().HandleEvent(e);
    }
    return {float(e.button.x), float(Screen().height) - float(e.button.y)};
}

float DegreesBetween(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(math::Normalized(a), math::Normalized(b)), -1.f, 1.f)));
}

// Two quick taps on the picture just drawn while the view swings to a target just
// picked: the second is applied three frames later (a press waits for the release of
// the one before), when the view has turned on, and still aims through the picture the
// finger was on.
TEST_F(Taps, TapDuringTheSwingAimsThroughThePictureShown) {
    Open("player/enemy_aside.json");
    ASSERT_TRUE(PassTheDoor());
    player().SetStartPosition({0, 0, 60});
    ASSERT_TRUE(StepUntil([&] { return TargetingHitBox(); }, 60));
    const CameraState shown = Camera::main()->State();
    Click({270, 900});                       // the sky
    const Vec2 clicked = Click({400, 520});  // where the target is swinging into view
    for (int frame = 0; frame < 3; ++frame) engine.Step();
    const CameraState now = Camera::main()->State();
    ASSERT_GT(DegreesBetween(shown.rotation * math::Forward, now.rotation * math::Forward), 1.f)
        << "the view no longer swings enough to show the fault";
    const Vec3 expected = camera::ScreenToWorld(shown, {clicked.x, clicked.y, 1000});
    // 1000 deep, a view 9 degrees on would put the point 150 away.
    EXPECT_LT(math::Distance(player().ShootDir(), expected), 0.05f)
        << "the tap aimed through the view of the frame it was applied in";
}

// A click on the pause button is a tap on the interface, mouse or finger alike.
TEST_F(Taps, ClickOnTheInterfaceFiresNothing) {
    Open("player/enemy_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    int shots = 0;
    CountShots(*player().WeaponHolder()->Weapon(), shots);
    auto click = [&](int x, int y) {  // window points, from the top left
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        GetInput().HandleEvent(e);
        engine.Step();
        e.type = SDL_MOUSEBUTTONUP;
        GetInput().HandleEvent(e);
        engine.Step();
    };
    click(270, 600);
    EXPECT_EQ(shots, 1) << "a click on open ground fires";
    GameObject& pause = Named("PauseButton");
    const Vec2 centre = pause.RequireComponent<ui::RectTransform>().screenRect().center();
    ASSERT_EQ(ui::EventSystem::current()->RaycastObject(centre), &pause);
    click(int(centre.x), int(float(Screen().height) - centre.y));
    EXPECT_EQ(shots, 1);
}

struct ReachCase {
    float distance;  // from the camera to the head when the scan chooses it
    bool punched;
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.distance << " m"; }

class Reach : public test::PlayerScene, public ::testing::WithParamInterface<ReachCase> {};

// Any tap punches a look target within 1.5 of the camera, wherever it lands.
TEST_P(Reach, HitBoxWithinReachIsPunched) {
    const ReachCase c = GetParam();
    Open("player/enemy_ahead.json");
    ASSERT_TRUE(PassTheDoor());
    const float headZ = enemy().transform().Find("Head")->position().z;
    const float cameraAhead = Camera::main()->transform().position().z - player().transform().position().z;
    const float step = 3.f / 60;  // the run's next frame
    player().SetStartPosition({0, 0, headZ - c.distance - cameraAhead - step});
    ASSERT_TRUE(StepUntil([&] { return TargetingHitBox(); }, 2));
    ASSERT_EQ(player().LookTarget()->name, "Head");
    int shots = 0;
    CountShots(*player().WeaponHolder()->Weapon(), shots);
    Tap({10, 10});
    RunGameTime(0.1);
    EXPECT_FALSE(enemy().IsDead()) << "a punch lands 0.16 s after the tap; the shot went astray";
    RunGameTime(0.2);
    EXPECT_EQ(shots, c.punched ? 0 : 1);
    EXPECT_EQ(enemy().IsDead(), c.punched);
}

INSTANTIATE_TEST_SUITE_P(Distances, Reach, ::testing::Values(ReachCase{1.3f, true}, ReachCase{1.75f, false}));

}  // namespace
}  // namespace sf

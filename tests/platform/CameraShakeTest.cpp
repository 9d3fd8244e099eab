// The camera shake: it moves the drawn picture, never the aim, and it ends.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/GraphicsSystem.h"

namespace sf {
namespace {

TEST(CameraShake, MovesThePictureNotTheAimAndEndsAtRest) {
    Engine engine;
    GameObject* o = engine.scene().CreateObject("Camera");
    o->tag = "MainCamera";
    o->transform().SetPosition({1, 2, 3});
    Camera* cam = o->AddComponent<Camera>();
    const Vec3 rest{1, 2, 3};
    const Vec3 aimBefore = cam->ScreenPointToRay({270, 480, 0}).origin;

    Time().timeScale = 0.1f;  // in slow motion, the shake keeps real time
    cam->Shake(0.08f, 0.25f);
    cam->Shake(0.02f, 1.f);  // weaker: the first one goes on
    RenderFrame frame;
    float largest = 0;
    for (int i = 0; i < 6; ++i) {  // 0.1 s
        engine.Frame(1.f / 60.f);
        Graphics().BuildFrame(frame);
        float moved = glm::length(frame.camera.position - rest);
        EXPECT_LE(moved, 0.08f * std::sqrt(2.f) + 1e-5f);
        largest = std::max(largest, moved);
        EXPECT_EQ(cam->ScreenPointToRay({270, 480, 0}).origin, aimBefore) << "taps aim from the still camera";
    }
    EXPECT_GT(largest, 0.01f) << "the picture shakes";

    for (int i = 0; i < 12; ++i) engine.Frame(1.f / 60.f);  // past 0.25 s of real time
    Graphics().BuildFrame(frame);
    EXPECT_EQ(frame.camera.position, rest) << "a shake ends exactly where it started";
    EXPECT_EQ(cam->ShakeOffset(), Vec3(0));
}

}  // namespace
}  // namespace sf

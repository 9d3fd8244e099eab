// Rigid bodies: force modes, torque through the inertia tensor, explosion falloff,
// kinematic bodies, falling and landing, interpolated drawing, game code moving
// bodies, bodies made of child colliders.
#include <nlohmann/json.hpp>

#include "PhysicsFixtures.h"
#include "platform/ContentLoader.h"

namespace sf {
namespace {

// The length of one physics step in seconds. The expected values below are worked out from it, so
// they hold for 60 steps a second.
constexpr float kStep = 1.f / 60.f;

class Bodies : public test::PhysicsScene {
protected:
    // A dynamic unit box without gravity, of the given mass.
    Rigidbody* Floating(Vec3 position, float mass = 1) {
        // The two flags are kinematic and gravity, both off here, so a body's motion comes from
        // what the test does to it.
        Rigidbody* rb = BoxBody("Floating", position, false, false);
        rb->mass = mass;
        return rb;
    }
};

TEST_F(Bodies, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float atOnce;        // velocity change right after the call
        float afterOneStep;  // and after the next step
    };
    // Chosen so that the four modes give four different results: 4/60/2 = 0.033 for Force, 4/60 =
    // 0.067 for Acceleration, 4/2 = 2 for Impulse and 4 for VelocityChange. Mass divides in the
    // first and third, the step length multiplies in the first two.
    const float m = 2, f = 4;
    const Case cases[] = {
        {ForceMode::Force, 0, f * kStep / m},
        {ForceMode::Acceleration, 0, f * kStep},
        {ForceMode::Impulse, f / m, f / m},
        {ForceMode::VelocityChange, f, f},
    };
    float y = 0;
    for (const Case& c : cases) {
        // Earlier bodies stay in the scene, so the next one is put 5 higher, clear of them.
        Rigidbody* rb = Floating({0, y += 5, 0}, m);
        rb->AddForce({f / 2, 0, 0}, c.mode);
        rb->AddForce({f / 2, 0, 0}, c.mode);  // forces add up
        EXPECT_NEAR(rb->velocity().x, c.atOnce, 1e-5f) << int(c.mode);
        engine.Step();
        EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-5f) << int(c.mode);
        engine.Step();
        EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-5f) << "a force lasts one step only";
    }
}

// The spin is read straight after the impulse, with no step between, and must equal torque divided
// by the inertia about that axis. For the 2 x 1 x 1 box the inertia about y is (4 + 1) / 12, so
// 0.5 gives 1.2; about its long axis it is (1 + 1) / 12, so 0.5 gives 3. The turned case fails if
// a world torque is applied to the box's own axes without rotating it first.
TEST_F(Bodies, TorqueImpulseGoesThroughTheInertiaTensor) {
    struct Case {
        Vec3 size;
        Vec3 euler;
        Vec3 torque;
        Vec3 spin;  // expected angular velocity
    };
    // A box of mass 1: inertia about x = (y^2 + z^2) / 12 and so on.
    const Case cases[] = {
        {{1, 1, 1}, {0, 0, 0}, {0.5f, 0, 0}, {3, 0, 0}},
        {{2, 1, 1}, {0, 0, 0}, {0, 0.5f, 0}, {0, 0.5f * 12 / 5, 0}},
        {{2, 1, 1}, {0, 0, 0}, {0.5f, 0, 0}, {3, 0, 0}},
        // Turned a quarter about z, its long side lies along y: spinning about y is easy.
        {{2, 1, 1}, {0, 0, 90}, {0, 0.5f, 0}, {0, 3, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        BoxCollider* box = Box("Spinner", {x += 5, 0, 0}, c.size);
        // Turned before the body is added, so the body begins with this rotation and no step is
        // needed to pick it up.
        box->transform().SetRotation(math::Euler(c.euler));
        Rigidbody* rb = Body(&box->gameObject(), false, false);
        rb->angularDrag = 0;
        rb->AddTorque(c.torque, ForceMode::Impulse);
        Vec3 w = rb->angularVelocity();
        EXPECT_NEAR(w.x, c.spin.x, 1e-3f) << c.size.x << " turned " << c.euler.z;
        EXPECT_NEAR(w.y, c.spin.y, 1e-3f) << c.size.x << " turned " << c.euler.z;
        EXPECT_NEAR(w.z, c.spin.z, 1e-3f) << c.size.x << " turned " << c.euler.z;
    }
}

TEST_F(Bodies, ExplosionFallsOffWithDistance) {
    struct Case {
        float nearest;  // distance from the centre to the body's nearest point
        float radius;
        float upwards;
        Vec3 velocity;  // after an impulse of strength 10 on mass 1
    };
    // Strength falls linearly: 10 x (1 - 5/10) = 5. With `upwards` the lowered centre changes the
    // direction alone. The push goes from (0, -5) to the nearest point (5, 0), which is 45 degrees
    // up, yet its size is still 5, as measured from the true centre; from the lowered one, 7.07
    // away, it would be about 2.9.
    const Case cases[] = {
        {5, 10, 0, {5, 0, 0}},  // half the radius: half the strength
        {2.5f, 10, 0, {7.5f, 0, 0}},
        {0, 10, 0, {10, 0, 0}},                                     // touching the centre
        {10, 10, 0, {0, 0, 0}},                                     // at the edge
        {12, 10, 0, {0, 0, 0}},                                     // beyond it
        {50, 0, 0, {10, 0, 0}},                                     // radius 0: full strength anywhere
        {5, 10, 5, {5 * std::sqrt(0.5f), 5 * std::sqrt(0.5f), 0}},  // centre lowered by 5
    };
    float z = 0;
    for (const Case& c : cases) {
        // The ball's centre lies one radius beyond `nearest`, which puts its closest surface point
        // exactly at that distance from the blast.
        GameObject* o = Object("Ball", {c.nearest + 0.5f, 0, z += 3});
        o->AddComponent<SphereCollider>()->radius = 0.5f;
        Rigidbody* rb = Body(o, false, false);
        rb->AddExplosionForce(10, {0, 0, z}, c.radius, c.upwards, ForceMode::Impulse);
        Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f) << "at " << c.nearest << " of " << c.radius;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f) << "at " << c.nearest << " of " << c.radius;
        // Left out for the raised push: it acts at the nearest surface point but at a slant, so
        // its line misses the ball's centre and may spin it.
        if (c.upwards == 0) {
            EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-4f) << "pushed through its centre";
        }
    }
}

TEST_F(Bodies, ContinuousExplosionActsOverTheStep) {
    // The unit box's near face is 5 from the blast, half the radius, so half of the 60 acts.
    // Spread over one step on mass 1 that gives 30 / 60 = 0.5.
    Rigidbody* rb = Floating({5.5f, 0, 0});
    rb->AddExplosionForce(60, {0, 0, 0}, 10);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    engine.Step();
    EXPECT_NEAR(rb->velocity().x, 60 * 0.5f * kStep, 1e-4f);
}

TEST_F(Bodies, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    Rigidbody* rb = BoxBody("Lift", {0, 3, 0}, true);
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    rb->AddTorque({0, 100, 0}, ForceMode::Impulse);
    // Radius 0 means full strength at any distance, so the body can't be staying put merely
    // because it is out of range.
    rb->AddExplosionForce(100, {0, 0, 0}, 0, 0, ForceMode::Impulse);
    engine.Step(10);
    EXPECT_EQ(rb->transform().position(), Vec3(0, 3, 0)) << "no gravity, no push";
    EXPECT_EQ(rb->angularVelocity(), Vec3(0));
    rb->transform().SetPosition({0, 4, 0});
    engine.Step();
    EXPECT_NEAR(rb->position().y, 4, 1e-5f);
    // It moved 1 unit within a step of 1/60 s, hence 60.
    EXPECT_NEAR(rb->velocity().y, 60, 1e-2f) << "the move over one step, as velocity";
}

TEST_F(Bodies, FallingBoxLandsOnStaticFloor) {
    // The slab is 1 thick and centred at -0.5, so its top is at y = 0 and a unit crate comes to
    // rest with its centre at 0.5.
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* rb = BoxBody("Crate", {0, 3, 0}, false);
    // 30 steps are half a second, a drop of about 1.2 from 3, so the crate is still in the air
    // when its speed is checked.
    engine.Step(30);
    float midway = rb->transform().position().y;
    EXPECT_LT(midway, 3);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.5f, 0.1f) << "half a second of free fall";
    engine.Step(150);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
    EXPECT_NEAR(rb->transform().position().x, 0, 1e-3f);
}

TEST_F(Bodies, InterpolatedBodyIsDrawnBetweenSteps) {
    for (bool interpolated : {false, true}) {
        Rigidbody* rb = Floating({0, interpolated ? 10.f : 0.f, 0});
        rb->interpolation = interpolated ? RigidbodyInterpolation::Interpolate : RigidbodyInterpolation::None;
        rb->drag = 0;
        rb->SetVelocity({6, 0, 0});  // 0.1 a step
        // One frame at normal speed gives one physics step, so the interpolated body has a
        // previous position to be drawn from.
        engine.Step();
        // Nine frames at a quarter speed cover 2.25 steps, so two whole steps run; with the one
        // before, that makes the three checked at the end.
        Time().timeScale = 0.25f;  // a step every fourth frame
        for (int frame = 0; frame < 9; ++frame) {
            engine.Step();
            float physicsX = rb->position().x;
            float drawnX = rb->transform().position().x;
            // The drawn position runs from the previous step to the latest as `fixedAlpha` goes
            // from 0 to 1. At 0.25 it lies 0.1 x 0.75 = 0.075 behind the physics position. Without
            // interpolation the two are the same.
            float expected = interpolated ? physicsX - 0.1f * (1 - Time().fixedAlpha) : physicsX;
            EXPECT_NEAR(drawnX, expected, 1e-4f) << (interpolated ? "interpolated" : "plain") << " frame " << frame;
        }
        EXPECT_NEAR(rb->position().x, 0.1f * 3, 1e-4f) << "three steps in all";
        // Back to normal speed, or the next round's first frame would not bring its full step.
        Time().timeScale = 1;
        Destroy(&rb->gameObject());
        engine.Step();
    }
}

TEST_F(Bodies, GameCodeMovesADynamicBody) {
    Rigidbody* rb = Floating({0, 0, 0});
    rb->drag = 0;
    rb->SetVelocity({6, 0, 0});
    engine.Step(10);
    EXPECT_NEAR(rb->transform().position().x, 1, 1e-4f);
    // Moving the transform relocates the body but keeps its velocity: x restarts at 0 and one step
    // at 6 a second brings it to 0.1.
    rb->transform().SetPosition({0, 5, 0});
    engine.Step();
    EXPECT_NEAR(rb->transform().position().x, 0.1f, 1e-4f) << "carries on from where it was put";
    EXPECT_NEAR(rb->transform().position().y, 5, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 6, 1e-4f);
}

TEST_F(Bodies, SwitchingKinematicOffStartsFromTheTransform) {
    Rigidbody* rb = BoxBody("Limb", {0, 3, 0}, true);
    engine.Step();
    // Following this move gives the kinematic body an upward speed of 60. The checks below make
    // sure none of it survives the switch to dynamic.
    rb->transform().SetPosition({0, 4, 0});
    engine.Step();
    rb->isKinematic = false;
    rb->AddForce({0, 0, 2}, ForceMode::Impulse);  // in the same frame, like a ragdoll's push
    EXPECT_NEAR(rb->velocity().z, 2, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f) << "the followed motion is not kept";
    // Half a second later the push of 2 has carried it 1 along z, and gravity has dropped it about
    // 1.2 from 4, which lies between the two bounds.
    engine.Step(30);
    EXPECT_LT(rb->transform().position().y, 4);
    EXPECT_GT(rb->transform().position().y, 2);
    EXPECT_NEAR(rb->transform().position().z, 1, 0.05f);
    // Switched back in mid-fall: after one step the position must stay exactly the same, with no
    // leftover speed or gravity.
    rb->isKinematic = true;
    engine.Step();
    Vec3 held = rb->transform().position();
    engine.Step(10);
    EXPECT_EQ(rb->transform().position(), held);
}

TEST_F(Bodies, DragSlowsAsConfigured) {
    Rigidbody* rb = Floating({0, 0, 0});
    rb->drag = 6;  // 6 x 1/60 = 0.1: a tenth of the speed goes each step
    rb->SetVelocity({10, 0, 0});
    engine.Step();
    // The speed is divided by 1 + drag x step, giving 9.09. Multiplying by 0.9 would give 9, which
    // the tolerance tells apart.
    EXPECT_NEAR(rb->velocity().x, 10 / 1.1f, 1e-3f);
}

TEST_F(Bodies, ChildCollidersMakeTheBodyShape) {
    GameObject* root = Object("Root", {0, 0, 0});
    // The body exists before its children get their colliders, so its shape and centre of mass
    // must take in colliders added later.
    Rigidbody* rb = Body(root, false, false);
    Object("Left", {-2, 0, 0}, 0, &root->transform())->AddComponent<BoxCollider>();
    Object("Right", {2, 0, 0}, 0, &root->transform())->AddComponent<BoxCollider>();
    Object("Back", {0, 0, 2}, 0, &root->transform())->AddComponent<BoxCollider>()->size = {2, 2, 2};
    // Volumes 1, 1 and 8.
    Vec3 com = rb->worldCenterOfMass();
    // The centre of mass is weighted by volume. The side boxes cancel in x, and the back box pulls
    // z to 8 x 2 / 10 = 1.6.
    EXPECT_NEAR(com.x, 0, 1e-5f);
    EXPECT_NEAR(com.z, 1.6f, 1e-5f);
    rb->SetVelocity({0, 6, 0});
    engine.Step(10);
    EXPECT_NEAR(root->transform().position().y, 1, 1e-4f);
    RaycastHit hit;
    // Ten steps at 6 a second have raised the root by 1, so a ray at y = 1 through the middle of
    // the right box shows that the child colliders moved along. The box's near face is at z =
    // -0.5, 4.5 from the ray's start.
    ASSERT_TRUE(physics.Raycast({2, 1, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Right");
    EXPECT_EQ(hit.rigidbody, rb);
    // The hit names the child's collider but the body's transform, so code reading `hit.transform`
    // gets the root and not the limb.
    EXPECT_EQ(hit.transform, &root->transform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(root->transform().Find("Right")->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(Bodies, SleepingBodyWakesUp) {
    Rigidbody* rb = Floating({0, 0, 0});
    rb->SetVelocity({1, 0, 0});
    // Sleep drops the velocity for good. After waking, the body gets a speed of 1 and moves
    // exactly one step's worth; had the old speed come back, it would go twice as far.
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->velocity(), Vec3(0));
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    engine.Step();
    EXPECT_NEAR(rb->transform().position().x, kStep, 1e-5f);
}

TEST_F(Bodies, ContentSetsTheAuthoredFields) {
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"name": "Door", "position": [0, 0, 4], "components": [
            {"type": "BoxCollider", "size": [2, 3, 0.2], "center": [0, 1.5, 0], "isTrigger": true}]},
        {"name": "Guard", "position": [0, 0, 8], "layer": 10, "components": [
            {"type": "Rigidbody", "mass": 70, "isKinematic": true, "interpolation": "Interpolate",
             "useGravity": false, "drag": 0.5, "angularDrag": 1, "freezeRotation": true},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.25}]}]})");
    Scene inert;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::LoadSceneJson(doc, "test.json", inert, errors)) << ContentLoader::JoinErrors(errors);
    // Content is loaded into a scene of its own first. Adopt hands its root objects to the live
    // scene, and they are then awakened one by one.
    for (GameObject* root : scene.Adopt(inert)) scene.Awaken(root);
    auto* door = scene.Find("Door")->GetComponent<BoxCollider>();
    EXPECT_TRUE(door->isTrigger);
    EXPECT_EQ(door->size, Vec3(2, 3, 0.2f));
    auto* rb = scene.Find("Guard")->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 70);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->drag, 0.5f);
    EXPECT_EQ(rb->angularDrag, 1);
    EXPECT_TRUE(rb->freezeRotation);
    EXPECT_EQ(scene.Find("Ball")->GetComponent<SphereCollider>()->radius, 0.25f);
    // The capsule stands from the guard's feet to 1.8 m up.
    EXPECT_EQ(HitName({0, 1.7f, 0}, {0, 0, 1}, 20, 1 << 10), "Guard");
    EXPECT_EQ(HitName({0, 1.85f, 0}, {0, 0, 1}, 20, 1 << 10), "");
}

}  // namespace
}  // namespace sf

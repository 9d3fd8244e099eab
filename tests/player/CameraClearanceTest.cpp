// The view's clearance rule: a camera inside a box, or with a wall within its near
// plane plus the margin, or one that a wall separates from the eye, is blocked; one in
// the open, or next to the character's own body only, is not; a thing at the lens
// counts unless every one of its meshes is switched off. A blocked view finds the step
// back that clears it.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/CameraClearance.h"

namespace sf {
namespace {

class CameraClearanceScene : public ::testing::Test {
protected:
    // A solid box of `size` centred at `at`, under `parent` if given.
    GameObject* Box(const std::string& name, Vec3 at, Vec3 size, Transform* parent = nullptr) {
        GameObject* o = engine.scene().CreateObject(name, parent);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    static CameraState View(Vec3 at) {
        CameraState view;
        view.position = at;
        view.nearClip = 0.05f;
        view.fieldOfView = 60;
        view.viewportSize = {540, 960};
        return view;
    }

    Engine engine;
    PhysicsWorld& physics = EnsurePhysics(engine);
};

struct ClearanceCase {
    const char* what;
    Vec3 camera;  // the eye stays at the origin; the wall is the box of 1 at (0, 0, 3)
    bool blocked;
};

TEST_F(CameraClearanceScene, CountsGeometryAtTheLensAndBetweenEyeAndCamera) {
    Box("Wall", {0, 0, 3}, {1, 1, 1});
    const float reach = CameraClearance::Reach(View({0, 0, 0}));
    const ClearanceCase cases[] = {
        {"in the open", {0, 0, 0}, false},
        {"inside the box", {0, 0, 3}, true},
        {"its near plane cuts the wall", {0, 0, 2.5f - reach + 0.02f}, true},
        {"just clear of the wall", {0, 0, 2.5f - reach - 0.02f}, false},
        {"behind the wall from the eye", {0, 0, 3.7f}, true},
    };
    for (const ClearanceCase& c : cases)
        EXPECT_EQ(CameraClearance::Blocked({0, 0, 0}, View(c.camera), nullptr), c.blocked) << c.what;
}

TEST_F(CameraClearanceScene, TheCharactersOwnBodyDoesNotCount) {
    GameObject* character = engine.scene().CreateObject("Character");
    Box("Capsule", {0, 0, 0}, {0.5f, 2, 0.5f}, &character->transform());
    EXPECT_FALSE(CameraClearance::Blocked({0, 0, 0}, View({0, 0, 0.05f}), &character->transform()));
    EXPECT_TRUE(CameraClearance::Blocked({0, 0, 0}, View({0, 0, 0.05f}), nullptr));
}

struct MeshesCase {
    const char* what;
    int own;    // the box's own mesh: -1 none, 0 off, 1 on
    int child;  // a mesh on a child of the box, the same way
    bool blocked;
};

// A loose gun hidden at the lens has its meshes switched off: nothing of it is drawn,
// so it shows no inside. Anything with a mesh still drawn, or with no mesh at all (a
// person's limb, whose skin is another object), counts.
TEST_F(CameraClearanceScene, AThingCountsUnlessEveryMeshOfItIsOff) {
    const MeshesCase cases[] = {
        {"no mesh", -1, -1, true},
        {"its mesh on", 1, -1, true},
        {"its mesh off", 0, -1, false},
        {"its mesh and its child's off", 0, 0, false},
        {"its mesh off, its child's on", 0, 1, true},
    };
    int n = 0;
    for (const MeshesCase& c : cases) {
        const Vec3 at{10.f * n++, 0, 0};
        GameObject* box = Box(c.what, at, {0.2f, 0.2f, 0.2f});
        GameObject* child = engine.scene().CreateObject("Child", &box->transform());
        const std::pair<GameObject*, int> meshes[] = {{box, c.own}, {child, c.child}};
        for (auto [object, mesh] : meshes)
            if (mesh >= 0) object->AddComponent<MeshRenderer>()->SetEnabled(mesh == 1);
        EXPECT_EQ(CameraClearance::Blocked(at, View(at), nullptr), c.blocked) << c.what;
    }
}

TEST_F(CameraClearanceScene, PullBackFindsTheFirstClearStep) {
    Box("Weapon", {0, 0, 0.15f}, {0.2f, 0.2f, 0.1f});  // front face at 0.1, the lens at 0
    const float back = CameraClearance::PullBack({0, 0, -1}, View({0, 0, 0}), nullptr, 0.05f, 0.3f);
    ASSERT_GT(back, 0);
    EXPECT_GE(0.1f + back, CameraClearance::Reach(View({0, 0, 0})));
    EXPECT_LT(0.1f + back - 0.05f, CameraClearance::Reach(View({0, 0, 0}))) << "the first clear step, not a later one";
    EXPECT_FALSE(CameraClearance::Blocked({0, 0, -1}, View({0, 0, -back}), nullptr));
    Box("Close", {0, 0, 0}, {2, 2, 1});
    EXPECT_LT(CameraClearance::PullBack({0, 0, -1}, View({0, 0, 0}), nullptr, 0.05f, 0.3f), 0)
        << "no step clears a wall at the lens";
}

}  // namespace
}  // namespace sf

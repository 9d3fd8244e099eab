// Physics queries: rays with masks, rays from inside colliders, switched-off colliders
// and triggers, hit data, transforms moved since the last step, sphere overlaps.
#include "PhysicsFixtures.h"

namespace sf {
namespace {

using Queries = test::PhysicsScene;

// Three unit boxes stand in one line, so each mask decides which of them is the nearest that
// counts, and a wrongly admitted layer shows up as a nearer name.
TEST_F(Queries, RayMasksPickLayers) {
    // Along +z: a layer-2 box first, then layer 0, then layer 10.
    Box("Layer2", {0, 0, 2}, {1, 1, 1}, 2);
    Box("Layer0", {0, 0, 4}, {1, 1, 1}, 0);
    Box("Layer10", {0, 0, 6}, {1, 1, 1}, 10);
    struct Case {
        int mask;
        const char* hit;
    };
    // Nearest faces are at z = 1.5, 3.5 and 5.5. The default mask passes over layer 2. Leaving out
    // layers 15 and 16 keeps it in, so Layer2 is met first, while leaving out 0 and 2 lets the ray
    // reach Layer10. A mask with no matching layer gives "", as does mask 0.
    const Case cases[] = {
        {PhysicsWorld::DefaultRaycastLayers, "Layer0"},
        {PhysicsWorld::AllLayers, "Layer2"},
        {1 << 10, "Layer10"},
        {~((1 << 15) | (1 << 16)), "Layer2"},
        {~((1 << 0) | (1 << 2)), "Layer10"},
        {1 << 5, ""},
        {0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, INFINITY, c.mask), c.hit) << "mask " << c.mask;
}

// No engine step runs between the layer change and the last two rays, so a layer remembered from
// when the collider was added would fail here.
TEST_F(Queries, LayerIsReadAtQueryTime) {
    BoxCollider* b = Box("Limb", {0, 0, 3}, {1, 1, 1}, 10);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, 1 << 10), "Limb");
    b->gameObject().layer = 0;
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, 1 << 10), "");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 10, 1 << 0), "Limb");
}

TEST_F(Queries, RayIgnoresTheColliderAroundItsOrigin) {
    Box("Wall", {0, 0, 5}, {4, 4, 1});
    GameObject* box = Object("InBox", {0, 0, 0});
    box->AddComponent<BoxCollider>()->size = {2, 2, 2};
    GameObject* ball = Object("InBall", {10, 0, 0});
    ball->AddComponent<SphereCollider>()->radius = 1;
    GameObject* capsule = Object("InCapsule", {-10, 0, 0});
    auto* shape = capsule->AddComponent<CapsuleCollider>();
    shape->direction = 2;  // lies along z, from -2 to 2
    // The height counts the round ends: half of 4 on each side of the centre gives the reach of 2.
    shape->height = 4;
    Box("WallLeft", {-10, 0, 5}, {4, 4, 1});
    Box("WallRight", {10, 0, 5}, {4, 4, 1});
    struct Case {
        Vec3 origin;
        const char* hit;
    };
    // Each inside origin must pass through its own collider's far surface without a hit and go on
    // to the wall face at z = 4.5. The last case shows that InBox can be hit: from z = -3 its face
    // at z = -1 comes first.
    const Case cases[] = {
        {{0, 0, 0}, "Wall"},            // centre of the box
        {{0.9f, 0.9f, 0.9f}, "Wall"},   // near its corner
        {{10, 0, 0.5f}, "WallRight"},   // inside the ball
        {{-10, 0, 1.9f}, "WallLeft"},   // in the capsule's round end
        {{-10, 0, -1.2f}, "WallLeft"},  // in its straight part, facing the far end
        {{0, 0, -3}, "InBox"},          // from outside the box meets it
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(c.origin, {0, 0, 1}), c.hit) << c.origin.x << "," << c.origin.z;
}

TEST_F(Queries, SwitchedOffCollidersAndTriggersAreNeverHit) {
    BoxCollider* near = Box("Near", {0, 0, 2});
    Box("Far", {0, 0, 6});
    // Spans z = 0.75 to 1.25, in front of Near's face at 1.5, so a ray that counted triggers would
    // name Volume.
    Trigger("Volume", {0, 0, 1}, {3, 3, 0.5f});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Near");
    near->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Far");
    // The ball covers z = 0.9 to 2.1, which reaches into both Near and Volume, while Far starts
    // only at 5.5.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 1.5f}, 0.6f).size(), 0u) << "neither the switched-off box nor the trigger";
    near->SetEnabled(true);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Near");
    near->gameObject().SetActive(false);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Far");
    // Far and Volume remain: a trigger counts although queries pass over it, and the collider of
    // an inactive object does not.
    EXPECT_EQ(physics.colliderCount(), 2);
}

TEST_F(Queries, HitDescribesTheSurface) {
    GameObject* ball = Object("Ball", {0, 1, 5});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->transform().SetLocalScale({2, 2, 2});  // radius 1 in the world
    Rigidbody* rb = Body(ball, true);
    RaycastHit hit;
    // Any non-zero direction: the length does not matter.
    ASSERT_TRUE(physics.Raycast({0, 1.6f, 0}, {0, 0, 7}, hit));
    // The ray runs 0.6 above the ball's centre, so it meets the surface sqrt(1 - 0.36) = 0.8
    // before the centre, at z = 4.2. The normal there is (0, 0.6, -0.8), and the distance is in
    // world units although the direction has length 7.
    float z = 5 - std::sqrt(1 - 0.36f);
    EXPECT_NEAR(hit.distance, z, 1e-4f);
    EXPECT_NEAR(hit.point.z, z, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 0.6f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -0.8f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &ball->transform());
    EXPECT_FALSE(physics.Raycast({0, 1.6f, 0}, {0, 0, 1}, hit, z - 0.01f)) << "beyond maxDistance";
    EXPECT_FALSE(physics.Raycast({0, 1.6f, 0}, {0, 0, 0}, hit)) << "zero direction";
}

TEST_F(Queries, RotatedBoxGivesItsFaceNormal) {
    BoxCollider* b = Box("Ramp", {0, 0, 5}, {2, 2, 2});
    b->transform().SetRotation(math::Euler({0, 45, 0}));
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Turned by 45 degrees, the box points an edge at the ray, half its diagonal, sqrt(2), before
    // the centre. Two faces meet there, so the normal is checked with a second ray, moved to x =
    // 0.5 to strike one face.
    EXPECT_NEAR(hit.distance, 5 - std::sqrt(2.f), 1e-4f);  // meets the edge
    ASSERT_TRUE(physics.Raycast({0.5f, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(std::abs(hit.normal.x), std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &b->transform());
}

// After the one step below, every move is followed directly by a ray. Each moved object lands in
// front of the previous hit, so a stale position would give the earlier name.
TEST_F(Queries, QueriesSeeTransformsMovedThisFrame) {
    BoxCollider* wall = Box("Wall", {0, 0, 5});
    Rigidbody* mover = BoxBody("Mover", {20, 0, 0}, true);
    GameObject* parent = Object("Parent", {-20, 0, 0});
    // Child is placed in world space exactly where its parent is, so moving the parent to z = 10
    // carries Child onto the ray.
    GameObject* child = Object("Child", {-20, 0, 0}, 0, &parent->transform());
    child->AddComponent<SphereCollider>();
    // Without gravity the dynamic body does not fall during the step.
    Rigidbody* faller = BoxBody("Faller", {40, 0, 0}, false, false);
    engine.Step();
    ASSERT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall");

    wall->transform().SetPosition({0, 0, 50});
    mover->transform().SetPosition({0, 0, 30});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Mover") << "static and kinematic colliders follow at once";
    parent->transform().SetPosition({0, 0, 10});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Child") << "a child of a moved parent follows";
    faller->transform().SetPosition({0, 0, 3});
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Faller") << "a dynamic body moved by game code";
    // The centre stays at z = 50 and half of 98 is 49, so the near face at 1 passes Faller's at
    // 2.5.
    wall->transform().SetLocalScale({1, 1, 98});  // now from z = 1 to 99
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Wall") << "a rescaled box grows at once";
}

TEST_F(Queries, ReparentedColliderJoinsTheBodyAndFollowsIt) {
    Rigidbody* carrier = BoxBody("Carrier", {0, 0, 20}, true);
    BoxCollider* cargo = Box("Cargo", {0, 0, 5});
    GameObject* limb = Object("Limb", {3, 0, 20}, 0, &carrier->transform());
    limb->AddComponent<BoxCollider>();
    engine.Step();
    // Cargo keeps its world position at z = 5. Had it kept its local numbers instead, it would
    // land at z = 25, behind Carrier, and the ray below would meet Carrier first.
    cargo->transform().SetParent(&carrier->transform());
    engine.Step();  // re-parenting is taken up at the next step
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, cargo);
    EXPECT_EQ(hit.rigidbody, carrier) << "the collider now moves with the body above it";
    carrier->transform().SetPosition({0, 10, 20});
    EXPECT_EQ(HitName({0, 10, 0}, {0, 0, 1}), "Cargo") << "and follows it at once";
    EXPECT_EQ(HitName({3, 10, 0}, {0, 0, 1}), "Limb") << "a part on a child object too";
    // The old line is empty, so no collider was left behind at y = 0.
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "");
}

TEST_F(Queries, OverlapSphereFindsTouchingCollidersByMask) {
    Box("Touching", {1.4f, 0, 0});  // its face at 0.9
    Box("Apart", {-1.6f, 0, 0});    // its face at -1.1
    Box("Target", {0, 0, 1.2f}, {1, 1, 1}, 10);
    Box("FarTarget", {0, 0, 5}, {1, 1, 1}, 10);
    GameObject* around = Object("Around", {0, 0, 0});
    // Unlike a ray starting inside a collider, an overlap does count the solid that encloses the
    // ball.
    around->AddComponent<SphereCollider>()->radius = 3;  // the ball lies inside it
    Trigger("Volume", {0, 0, 0});
    auto names = [&](int mask) {
        std::vector<std::string> out;
        for (Collider* c : physics.OverlapSphere({0, 0, 0}, 1, mask)) out.push_back(c->gameObject().name);
        // Sorted so that the check does not depend on the order in which the overlap lists
        // colliders.
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(PhysicsWorld::AllLayers), (std::vector<std::string>{"Around", "Target", "Touching"}));
    EXPECT_EQ(names(1 << 10), (std::vector<std::string>{"Target"}));
    EXPECT_EQ(names(1 << 3), (std::vector<std::string>{}));
    std::vector<Collider*> reused;
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1, reused, 1 << 10), 1);
    // The second call finds FarTarget alone. Had Target stayed in the vector, it would still be at
    // index 0.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 5}, 0.2f, reused, 1 << 10), 1);
    EXPECT_EQ(reused.at(0)->gameObject().name, "FarTarget") << "the vector is refilled, not appended";
}

TEST_F(Queries, RaycastAllListsHitsNearestFirst) {
    // B is added before the nearer A, so listing hits in order of creation would fail.
    Box("B", {0, 0, 6});
    Box("A", {0, 0, 3});
    // Layer 2 is outside the default mask, which keeps this box out of the list.
    Box("Hidden", {0, 0, 9}, {1, 1, 1}, 2);
    auto hits = physics.RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name, "A");
    EXPECT_EQ(hits[1].collider->gameObject().name, "B");
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-5f);
}

TEST_F(Queries, ClonedColliderIsItsOwn) {
    BoxCollider* b = Box("Original", {0, 0, 3});
    engine.Step();
    // The copy is queried before any step, so its collider must be in the world at once. Five
    // units apart, neither ray can meet the other box.
    GameObject* copy = Instantiate(&b->gameObject(), {5, 0, 3}, math::Identity());
    EXPECT_EQ(HitName({5, 0, 0}, {0, 0, 1}), copy->name);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Original");
    // The copy is looked for again only after a step, and Original must still be hit then:
    // removing the copy's collider must not take the source's with it.
    Destroy(copy);
    engine.Step();
    EXPECT_EQ(HitName({5, 0, 0}, {0, 0, 1}), "");
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}), "Original");
}

}  // namespace
}  // namespace sf

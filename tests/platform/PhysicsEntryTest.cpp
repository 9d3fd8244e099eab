// Trigger and contact entries: once per overlap, both sides told, on the collider's
// object and its body's object, switched-off colliders leaving their overlaps, and
// handlers free to switch off or destroy what they are told about.
#include "PhysicsFixtures.h"
#include "platform/Log.h"

namespace sf {
namespace {

using test::EntryRecorder;

// Recorders note what their object is told. The walker is kinematic, so it moves exactly as the
// test places it, and its recorder stays in a member for the checks; a second Walker() call would
// replace that pointer.
class Entries : public test::PhysicsScene {
protected:
    // A kinematic unit box at x, moved along x by the test.
    Rigidbody* Walker(float x) {
        Rigidbody* rb = BoxBody("Walker", {x, 0, 0}, true);
        walker = rb->gameObject().AddComponent<EntryRecorder>();
        return rb;
    }
    EntryRecorder* Listen(Collider* c) { return c->gameObject().AddComponent<EntryRecorder>(); }
    // Moves the object along x a step per frame, one physics step per frame.
    void WalkTo(Rigidbody* rb, float x, float stepSize = 0.25f) {
        Transform& t = rb->transform();
        while (std::abs(t.position().x - x) > 1e-4f) {
            // The last move is cut to what is left, so the walk ends on the target instead of
            // swinging around it: from -5 to 0 it takes 20 moves of 0.25.
            float dx = std::clamp(x - t.position().x, -stepSize, stepSize);
            t.Translate({dx, 0, 0});
            engine.Step();
        }
        // One more step at rest, so that physics has seen the final position even if no move was
        // needed.
        engine.Step();
    }
    EntryRecorder* walker = nullptr;
};

TEST_F(Entries, KinematicBodyEntersStaticTriggerOncePerVisit) {
    EntryRecorder* volume = Listen(Trigger("Volume", {0, 0, 0}, {2, 2, 2}));
    Rigidbody* rb = Walker(-5);
    engine.Step();
    WalkTo(rb, 0);
    // The volume reaches from -1 to 1 and the walker half a unit to each side, so they overlap
    // while x is within 1.5. This move stays inside and must not count as another visit.
    WalkTo(rb, 0.5f);
    EXPECT_EQ(volume->triggers, (std::vector<std::string>{"Walker"}));
    EXPECT_EQ(walker->triggers, (std::vector<std::string>{"Volume"}));
    WalkTo(rb, 5);
    WalkTo(rb, 0);
    EXPECT_EQ(volume->triggers.size(), 2u) << "leaving and coming back enters again";
    EXPECT_EQ(walker->triggers.size(), 2u);
    EXPECT_TRUE(walker->contacts.empty()) << "a trigger is no contact";
}

TEST_F(Entries, SwitchingAColliderOffEndsItsOverlap) {
    EntryRecorder* volume = Listen(Trigger("Volume", {0, 0, 0}, {2, 2, 2}));
    Rigidbody* rb = Walker(0);
    // The walker was placed inside the volume, so being there on the first step counts as
    // entering, and two more steps add nothing.
    engine.Step(3);
    ASSERT_EQ(volume->triggers.size(), 1u);
    auto* box = rb->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    engine.Step(3);
    EXPECT_EQ(volume->triggers.size(), 1u) << "a switched-off collider enters nothing";
    box->SetEnabled(true);
    engine.Step(3);
    EXPECT_EQ(volume->triggers.size(), 2u) << "switched on again inside, it enters again";
    auto* trigger = volume->GetComponent<BoxCollider>();
    // Off and on again with no step in between: the switch itself ends the overlap, so the next
    // step reports a new entry.
    trigger->SetEnabled(false);
    trigger->SetEnabled(true);
    engine.Step();
    EXPECT_EQ(volume->triggers.size(), 3u) << "the same for the trigger's own switch";
}

TEST_F(Entries, BodysObjectHearsAboutItsChildColliders) {
    EntryRecorder* volume = Listen(Trigger("Volume", {0, 0, 0}, {2, 2, 2}));
    GameObject* root = Object("Root", {-5, 0, 0});
    Rigidbody* rb = Body(root, true);
    auto* rootEar = root->AddComponent<EntryRecorder>();
    // The root has no collider of its own. The hand's sphere spans 0.7 to 1.3 in height and so
    // reaches into the volume, whose top is at 1; whatever the root hears comes through the hand.
    GameObject* hand = Object("Hand", {-5, 1, 0}, 0, &root->transform());
    hand->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* handEar = hand->AddComponent<EntryRecorder>();
    engine.Step();
    WalkTo(rb, 0);
    EXPECT_EQ(handEar->triggers, (std::vector<std::string>{"Volume"}));
    EXPECT_EQ(rootEar->triggers, (std::vector<std::string>{"Volume"}));
    EXPECT_EQ(volume->triggers, (std::vector<std::string>{"Hand"})) << "the other side names the collider";
}

TEST_F(Entries, BodyPartsDoNotEnterEachOther) {
    Rigidbody* rb = Walker(0);
    // The sensor sits in the middle of the walker's box and belongs to the same body, so the two
    // overlap all the time without an entry.
    GameObject* sensor = Object("Sensor", {0, 0, 0}, 0, &rb->transform());
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    auto* ear = sensor->AddComponent<EntryRecorder>();
    Box("Crate", {0.3f, 0, 0});
    engine.Step(3);
    EXPECT_EQ(ear->triggers, (std::vector<std::string>{"Crate"})) << "the crate, not its own body's box";
    // The walker hears of the crate through its sensor. Its solid box against the static crate
    // adds nothing, so the name appears once.
    EXPECT_EQ(walker->triggers, (std::vector<std::string>{"Crate"}));
}

TEST_F(Entries, NoEntryWithoutABody) {
    EntryRecorder* volume = Listen(Trigger("Volume", {0, 0, 0}, {2, 2, 2}));
    EntryRecorder* wall = Listen(Box("Wall", {0.5f, 0, 0}));
    EntryRecorder* other = Listen(Trigger("OtherVolume", {0, 0.5f, 0}));
    Rigidbody* rb = Walker(4);
    engine.Step(3);
    EXPECT_TRUE(volume->triggers.empty()) << "static colliders inside a static trigger";
    EXPECT_TRUE(wall->triggers.empty());
    EXPECT_TRUE(other->triggers.empty()) << "two static triggers";
    // At x = 1 the walker's box covers 0.5 to 1.5 and overlaps both the volume and the wall. The
    // trigger reports it, while two solids of which neither is dynamic do not.
    WalkTo(rb, 1);
    EXPECT_EQ(volume->triggers, (std::vector<std::string>{"Walker"}));
    EXPECT_TRUE(walker->contacts.empty()) << "a kinematic body pressed into a static box";
    EXPECT_TRUE(wall->contacts.empty());
}

TEST_F(Entries, FallingBoxReportsItsLanding) {
    EntryRecorder* floor = Listen(Box("Floor", {0, -0.5f, 0}, {10, 1, 10}));
    Rigidbody* rb = BoxBody("Crate", {0, 2, 0}, false);
    EntryRecorder* crate = rb->gameObject().AddComponent<EntryRecorder>();
    // Two seconds, of which the fall takes about half a second; the crate rests for the remainder
    // and must not report the floor again.
    engine.Step(120);
    EXPECT_EQ(crate->contacts, (std::vector<std::string>{"Floor"})) << "once, however long it rests";
    EXPECT_EQ(floor->contacts, (std::vector<std::string>{"Crate"}));
    const Collision& c = crate->last;
    EXPECT_EQ(c.collider, floor->GetComponent<BoxCollider>());
    // The floor has no body, so the crate is told of a collider alone, while the floor's own
    // report names the crate's body.
    EXPECT_EQ(c.rigidbody, nullptr);
    // An ASSERT, since the contact points are read by index below.
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f) << "from the floor towards the crate";
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    // Fell 1.5 m: about 5.4 m/s; the floor rises towards the crate.
    EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.5f);
    // Each side is given the other's velocity relative to its own, so the signs are opposite, and
    // so are those of the normals.
    EXPECT_NEAR(floor->last.relativeVelocity.y, -5.4f, 0.5f);
    EXPECT_EQ(floor->last.rigidbody, rb);
    EXPECT_NEAR(floor->last.contacts[0].normal.y, -1, 1e-3f);
}

TEST_F(Entries, KinematicBodyTouchingDynamicOneIsAContact) {
    Rigidbody* ball = BoxBody("Ball", {0, 0, 0}, false, false);
    auto* ear = ball->gameObject().AddComponent<EntryRecorder>();
    Rigidbody* rb = Walker(-3);
    engine.Step();
    // At -0.9 the two unit boxes would overlap by 0.1 if the ball stayed where it was. The short
    // moves of 0.1 bring the walker up to it gently rather than deep into it in one step.
    WalkTo(rb, -0.9f, 0.1f);
    EXPECT_EQ(ear->contacts, (std::vector<std::string>{"Walker"}));
    EXPECT_EQ(walker->contacts, (std::vector<std::string>{"Ball"}));
    EXPECT_GT(ball->velocity().x, 0) << "the kinematic body pushes";
}

// Switches its own collider off and destroys whatever enters it.
class Trap : public Component {
    SF_COMPONENT(Trap)
public:
    // The throw comes last, after the collider is off and the visitor destroyed, so one call tests
    // three disturbances in the midst of the entries being handed out.
    void OnTriggerEnter(Collider& other) override {
        GetComponent<BoxCollider>()->SetEnabled(false);
        Destroy(&other.gameObject());
        throw std::runtime_error("sprung");
    }
};

TEST_F(Entries, HandlersMaySwitchOffAndDestroy) {
    // Emptied first, so that the count of handler errors below covers this test alone.
    Log::Clear();
    BoxCollider* trap = Trigger("Trap", {0, 0, 0}, {2, 2, 2});
    trap->gameObject().AddComponent<Trap>();
    std::vector<std::string> told;
    // All three recorders write to one list, each line giving the listener first and then what it
    // was told about.
    Listen(trap)->journal = &told;
    Walker(0);
    walker->journal = &told;
    BoxBody("Second", {0, 0.2f, 0}, true)->gameObject().AddComponent<EntryRecorder>()->journal = &told;
    engine.Step();
    // Sorted, because the order in which the two overlaps and their two sides are told is not what
    // is tested here.
    std::sort(told.begin(), told.end());
    // Everyone is told, though the trap switched off and doomed both at the first call.
    EXPECT_EQ(told, (std::vector<std::string>{"Second<-Trap", "Trap<-Second", "Trap<-Walker", "Walker<-Trap"}));
    // One throw for each visitor: the first does not keep the second from being delivered,
    // although the trap is already off by then.
    EXPECT_EQ(Log::Count("handler OnTriggerEnter: sprung"), 2);
    EXPECT_EQ(scene.Find("Walker"), nullptr);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    // Nothing remains to collide with: the trap is switched off and the other two are gone.
    EXPECT_EQ(physics.colliderCount(), 0);
    engine.Step(2);
    // Later steps deliver nothing more for the destroyed objects.
    EXPECT_EQ(told.size(), 4u);
}

}  // namespace
}  // namespace sf

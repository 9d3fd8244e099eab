// The enemy hill: the player entering its trigger lifts it off (nothing else does), the
// enemies riding it are drawn where it puts them, and one that dies is dropped off it.
#include "player/PlayerScene.h"

#include "persons/EnemyHillController.h"
#include "persons/HitTarget.h"
#include "platform/physics/BoxCollider.h"

namespace sf {
namespace {

using EnemyHill = test::PlayerScene;

TEST_F(EnemyHill, PlayerLiftsItOffAndTheDeadAreDroppedOff) {
    Open("persons/hill.json");
    GameObject& hill = Named("EnemyHill");
    Animator& animator = hill.RequireComponent<Animator>();
    Transform& deck = *hill.transform().Find("Deck");
    std::vector<Enemy*> riders = hill.GetComponentsInChildren<Enemy>();
    ASSERT_EQ(riders.size(), 3u);
    engine.Step();
    // An interpolated body is drawn between its physics poses, which would set it apart from the
    // deck that carries it.
    for (Enemy* rider : riders)
        for (Ref<Rigidbody>& body : rider->BodyParts)
            EXPECT_EQ(body->interpolation, RigidbodyInterpolation::None) << "drawn where the hill puts it";

    // A loose box dropped through the trigger runs nothing.
    GameObject* box = engine.scene().CreateObject("Crate");
    // The crate starts 1.5 m above HillStart and 1.5 m to its side. At 60 frames a second, 40
    // frames are two thirds of a second, about 2.2 m of free fall under ordinary gravity, enough
    // to pass that height.
    box->transform().SetPosition(Named("HillStart").transform().position() + Vec3(1.5f, 1.5f, 0));
    box->AddComponent<BoxCollider>()->size = {0.3f, 0.3f, 0.3f};
    box->AddComponent<Rigidbody>();
    engine.Step(40);
    EXPECT_TRUE(animator.IsInState("Idle"));

    // The hill must still be idle up to here, so the crate check comes before the player's run
    // reaches the trigger.
    ASSERT_TRUE(StepUntil([&] { return player().transform().position().z > 3.5f; }, 600));
    engine.Step();
    EXPECT_TRUE(animator.IsInState("Fly"));
    RunGameTime(2.5);
    // The height is local to the deck's parent, so it shows the deck's own rise and not where the
    // level places the hill.
    EXPECT_GT(deck.localPosition().y, 0.9) << "the hill carries its enemies up";

    Enemy& fallen = *riders.front();
    Transform& torso = *fallen.transform().Find("Torso");
    const Vec3 before = fallen.transform().position();
    torso.gameObject().RequireComponent<HitTarget>().BulletImpact(torso.gameObject().GetComponent<Rigidbody>(),
                                                                  {0, 0, 1});
    // The dead enemy becomes a sibling of the hill. Its world position must survive the change of
    // parent: the deck is already more than 0.9 up, and keeping the local position instead would
    // make the body jump.
    EXPECT_EQ(fallen.transform().parent(), hill.transform().parent()) << "dropped off the hill at its death";
    EXPECT_EQ(fallen.transform().position(), before);
    EXPECT_EQ(riders[1]->transform().parent(), &deck) << "the living ride on";
    // The deck has to move during this wait, or a body still attached to it would also stay in
    // place and the check on the fallen enemy would prove nothing.
    const Vec3 deckBefore = deck.position();
    RunGameTime(1.5);
    EXPECT_NE(deck.position(), deckBefore) << "the hill keeps moving";
    EXPECT_EQ(fallen.transform().position(), before) << "the dead one stays where it fell, not on the hill";
    EXPECT_EQ(Log::Count("Error in "), 0);
}

}  // namespace
}  // namespace sf

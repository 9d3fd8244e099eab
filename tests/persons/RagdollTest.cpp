// A killed person falls as one jointed body: every limb stays at its joint for the
// three seconds after the blow while the body folds onto the floor. Played on the
// shipped person templates.
#include "persons/BasePerson.h"
#include "persons/HitTarget.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Joint.h"
#include "player/PlayerScene.h"

namespace sf {
namespace {

using Ragdolls = test::PlayerScene;

constexpr float kJointSlack = 0.05f;  // how far a limb may pull away from its joint

GameObject& Part(const BasePerson& person, const std::string& name) {
    for (Rigidbody* body : person.GetComponentsInChildren<Rigidbody>())
        if (body->gameObject().name == name) return body->gameObject();
    throw std::runtime_error(person.gameObject().name + " has no " + name);
}

TEST_F(Ragdolls, LimbsStayAtTheirJointsWhileTheBodyFalls) {
    Open("persons/ragdolls.json");
    engine.Step();
    const std::vector<BasePerson*> persons = CurrentScene().FindObjectsOfType<BasePerson>();
    ASSERT_EQ(persons.size(), 4u);
    std::vector<float> standing;
    BasePerson* boss = nullptr;
    for (BasePerson* person : persons) {
        GameObject& torso = Part(*person, "Torso");
        GameObject& head = Part(*person, "Head");
        EXPECT_LT(head.RequireComponent<Rigidbody>().mass, torso.RequireComponent<Rigidbody>().mass)
            << person->gameObject().name;
        ASSERT_GE(person->GetComponentsInChildren<Joint>().size(), 7u) << "neck, shoulders, hips and knees";
        standing.push_back(torso.transform().position().y);
        // The boss goes limp at the end of its doomed animation; the others at a head shot.
        if (Animator* anim = person->GetComponent<Animator>()) {
            anim->SetTrigger("Doomed");
            boss = person;
        } else {
            head.RequireComponent<HitTarget>().BulletImpact(head.GetComponent<Rigidbody>(), math::Forward);
        }
    }
    ASSERT_TRUE(boss);
    ASSERT_TRUE(StepUntil([&] { return !Part(*boss, "Torso").RequireComponent<Rigidbody>().isKinematic; }, 120))
        << "the boss let its limbs go";
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step();
        for (BasePerson* person : persons)
            for (Joint* joint : person->GetComponentsInChildren<Joint>())
                ASSERT_LT(math::Distance(joint->WorldAnchor(), joint->ConnectedWorldAnchor()), kJointSlack)
                    << person->gameObject().name << " " << joint->gameObject().name << " at frame " << frame;
    }
    for (size_t i = 0; i < persons.size(); ++i) {
        BasePerson& person = *persons[i];
        EXPECT_LT(Part(person, "Torso").transform().position().y, standing[i] - 0.5f)
            << person.gameObject().name << " fell";
        float bent = 0;
        for (Joint* joint : person.GetComponentsInChildren<Joint>()) {
            EXPECT_TRUE(joint->IsLinked());
            bent = std::max(bent, math::Angle(joint->WorldFrame(), joint->ConnectedWorldFrame()));
        }
        EXPECT_GT(bent, 15) << person.gameObject().name << " fell stiff";
    }
}

}  // namespace
}  // namespace sf

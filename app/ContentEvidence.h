#pragma once
// What the bot's report says about a level's set pieces: which of them were seen at
// work during an attempt, counted by the component that does the work. A reward box is
// seen when it breaks, a trigger volume when the animation or effect it starts plays,
// an animation's own effects when they show, a hazard when a person dies touching it,
// and a plain spawn point by the copy it made. It only looks: nothing in the level is
// changed, so a run with the report plays as one without.
#include <map>
#include <string>
#include <vector>

#include "flow/BoxReward.h"
#include "persons/HitTarget.h"
#include "platform/GameObject.h"
#include "player/DeathCollider.h"
#include "player/TriggerEvent.h"
#include "weapons/EnableFromAnimation.h"

namespace sf::app {

class ContentEvidence {
public:
    // Finds the set pieces under `level` (the built level's root object).
    explicit ContentEvidence(GameObject& level);
    // Looks once; call every frame of the attempt.
    void Look();
    // Counts so far, by component name; pieces never seen at work are left out.
    const std::map<std::string, int>& Events() const { return events_; }

private:
    template <class T>
    struct Watched {
        Ref<T> piece;
        bool wasOn = false;  // at work at the last look
    };
    void LookAtTriggers();
    void LookAtAnimationEffects();
    void LookAtRewardBoxes();
    void LookAtHazards();
    void Count(const char* component, int n = 1);

    std::vector<Watched<TriggerEvent>> triggers_;
    std::vector<Watched<EnableFromAnimation>> relays_;
    std::vector<Watched<BoxReward>> rewards_;
    std::vector<Ref<DeathCollider>> hazards_;
    std::vector<Ref<HitTarget>> boxes_;      // every person's hit box, for the hazards
    std::vector<const void*> touchingLast_;  // persons touching a hazard at the last look
    std::vector<const void*> aliveLast_;     // persons alive then, compared only
    std::map<std::string, int> events_;
};

}  // namespace sf::app

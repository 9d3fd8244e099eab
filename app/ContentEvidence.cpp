#include "app/ContentEvidence.h"

#include <algorithm>

#include "flow/BoxReward.h"
#include "persons/BaseSpawn.h"
#include "persons/HitTarget.h"
#include "platform/GameObject.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "player/DeathCollider.h"
#include "player/TriggerEvent.h"
#include "weapons/Destructable.h"
#include "weapons/EnableFromAnimation.h"

namespace sf::app {

namespace {

// Layer of a live person's hit boxes; a dead one's go limp off it.
constexpr int kLiveTargetLayer = 10;
// A hit box this close outside a hazard's box still touches it (the hazard strikes
// on contact, before the boxes overlap).
constexpr float kTouchMargin = 0.3f;

bool Contains(const std::vector<const void*>& list, const void* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

}  // namespace

ContentEvidence::ContentEvidence(GameObject& level) {
    for (TriggerEvent* t : level.GetComponentsInChildren<TriggerEvent>(true))
        triggers_.push_back({Ref<TriggerEvent>(t)});
    for (EnableFromAnimation* r : level.GetComponentsInChildren<EnableFromAnimation>(true))
        relays_.push_back({Ref<EnableFromAnimation>(r)});
    for (BoxReward* b : level.GetComponentsInChildren<BoxReward>(true)) rewards_.push_back({Ref<BoxReward>(b)});
    for (DeathCollider* d : level.GetComponentsInChildren<DeathCollider>(true)) hazards_.emplace_back(d);
    if (!hazards_.empty())
        for (HitTarget* box : level.GetComponentsInChildren<HitTarget>(true)) boxes_.emplace_back(box);
    // Spawn points make their copies as the level is built: count the plain ones now.
    for (BaseSpawn* s : level.GetComponentsInChildren<BaseSpawn>(true))
        if (std::string_view(s->TypeName()) == BaseSpawn::StaticTypeName() && s->Spawned()) Count("BaseSpawn");
}

void ContentEvidence::Look() {
    LookAtTriggers();
    LookAtAnimationEffects();
    LookAtRewardBoxes();
    LookAtHazards();
}

void ContentEvidence::Count(const char* component, int n) { events_[component] += n; }

// A trigger volume is at work when the animation or the effect it starts begins to play.
void ContentEvidence::LookAtTriggers() {
    for (auto& w : triggers_) {
        TriggerEvent* t = w.piece.get();
        if (!t) continue;
        const bool on =
            (t->animationPlay && t->animationPlay->IsPlaying()) || (t->effectPlay && t->effectPlay->isPlaying());
        if (on && !w.wasOn) Count("TriggerEvent");
        w.wasOn = on;
    }
}

// An animation's own effect or sound begins to play (its clip's events start them).
void ContentEvidence::LookAtAnimationEffects() {
    for (auto& w : relays_) {
        EnableFromAnimation* r = w.piece.get();
        if (!r) continue;
        bool on = r->effectSource && r->effectSource->isPlaying();
        for (auto& source : r->audioSources) on = on || (source && source->isPlaying());
        if (on && !w.wasOn) Count("EnableFromAnimation");
        w.wasOn = on;
    }
}

// A reward box gives its reward as it breaks: its prop's collider goes off then.
void ContentEvidence::LookAtRewardBoxes() {
    for (auto& w : rewards_) {
        BoxReward* b = w.piece.get();
        Destructable* prop = b ? b->gameObject().GetComponent<Destructable>() : nullptr;
        if (!prop || !prop->itemCollider) continue;
        const bool broken = !prop->itemCollider->enabled();
        if (broken && !w.wasOn) Count("BoxReward");
        w.wasOn = broken;
    }
}

// A person that dies while one of its hit boxes touches a hazard (now or at the last
// look) was struck by it.
void ContentEvidence::LookAtHazards() {
    if (hazards_.empty()) return;
    std::vector<const void*> alive, touching;
    for (auto& ref : boxes_) {
        HitTarget* box = ref.get();
        if (!box || !box->controlScr) continue;
        const void* person = box->controlScr.get();
        const bool live = box->gameObject().layer == kLiveTargetLayer;
        if (live && !Contains(alive, person)) alive.push_back(person);
        const Vec3 p = box->transform().position();
        for (auto& hazard : hazards_) {
            Collider* c = hazard ? hazard->gameObject().GetComponent<Collider>() : nullptr;
            if (!c) continue;
            Bounds b = c->bounds();
            b.extents += Vec3(kTouchMargin);
            if (b.Contains(p) && !Contains(touching, person)) touching.push_back(person);
        }
    }
    for (const void* person : aliveLast_)
        if (!Contains(alive, person) && (Contains(touching, person) || Contains(touchingLast_, person)))
            Count("DeathCollider");
    aliveLast_ = std::move(alive);
    touchingLast_ = std::move(touching);
}

}  // namespace sf::app

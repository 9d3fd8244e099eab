/*
 * Keeps two lists of raw pointers, one of animators and one of legacy animations, and ticks both
 * with the frame's delta time in AfterUpdate, animators first. The lists own nothing, so a
 * component must remove itself before it dies. While the update runs, Remove only nulls the slot
 * and sets holes_, and the sweep after both loops closes the gaps. The counts skip nulls, so they
 * hold during the update too.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace sf {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (auto* s = engine.FindSystem<AnimationSystem>()) return *s;
    return engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animator* a) {
    if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) { Erase(animators_, a); }

void AnimationSystem::Add(Animation* a) {
    if (std::find(players_.begin(), players_.end(), a) == players_.end()) players_.push_back(a);
}

void AnimationSystem::Remove(Animation* a) { Erase(players_, a); }

size_t AnimationSystem::AnimatorCount() const { return Live(animators_); }
size_t AnimationSystem::PlayerCount() const { return Live(players_); }

void AnimationSystem::AfterUpdate() {
    const float dt = Time().deltaTime;
    updating_ = true;
    // Components that join during the update (an event activated them) start next frame.
    const size_t animators = animators_.size();
    // Indexes are used because an Add from inside Tick may reallocate the vector, which would
    // invalidate iterators.
    for (size_t i = 0; i < animators; ++i)
        if (Animator* a = animators_[i]) Engine::Guard(a, "Animator", [&] { a->Tick(dt); });
    const size_t players = players_.size();
    for (size_t i = 0; i < players; ++i)
        if (Animation* p = players_[i]) Engine::Guard(p, "Animation", [&] { p->Tick(dt); });
    updating_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        std::erase(players_, nullptr);
        holes_ = false;
    }
}

template <class T>
void AnimationSystem::Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // A component removed and added again within one update loses its old slot and gets a new one
    // at the end.
    if (updating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        list.erase(it);
    }
}

template <class T>
size_t AnimationSystem::Live(const std::vector<T*>& list) {
    return size_t(std::count_if(list.begin(), list.end(), [](T* t) { return t != nullptr; }));
}

}  // namespace sf

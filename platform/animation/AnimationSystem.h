#pragma once
// Drives every enabled Animator and legacy Animation once a frame, after the
// per-frame steps (so game code's triggers of this frame count) and before the late
// steps (so IK and cameras see this frame's pose). Components join in OnEnable and
// leave in OnDisable; the frame never searches the scene for them.
//
// One system per engine: the first animated component to become active adds it if
// the app has not (the app adds it at start-up, so no system list grows in a frame).
#include <vector>

#include "platform/Engine.h"

namespace sf {

class Animator;
class Animation;

class AnimationSystem : public EngineSystem {
public:
    // The engine's animation system, added on first use.
    static AnimationSystem& Of(Engine& engine);

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);
    size_t AnimatorCount() const;
    size_t PlayerCount() const;

    void AfterUpdate() override;

private:
    // A component that leaves during the update leaves a hole, closed after it, so the
    // update never walks a list that moved.
    template <class T>
    void Erase(std::vector<T*>& list, T* item);
    template <class T>
    static size_t Live(const std::vector<T*>& list);

    std::vector<Animator*> animators_;
    std::vector<Animation*> players_;
    bool updating_ = false;
    bool holes_ = false;
};

}  // namespace sf

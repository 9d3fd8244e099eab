#pragma once
// The legacy clip player: plays one clip at a time on its object and descendants,
// with the same curves and events as the Animator but no state machine. Play starts
// the default clip (or the one named, by the clip's own "name") from the beginning;
// a clip that does not loop stops at its end, holding its last pose, and IsPlaying
// turns false. With playAutomatically the default clip starts each time the
// component becomes active.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/AnimationBindings.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationEventSender.h"

namespace sf {

class AnimationSystem;

class Animation : public Component {
    SF_COMPONENT(Animation)
public:
    Asset<AnimationClip> clip;                // the default clip
    std::vector<Asset<AnimationClip>> clips;  // every other clip it can play by name
    bool playAutomatically = true;

    template <class V>
    void Visit(V& v) {
        v("clip", clip);
        v("clips", clips);
        v("playAutomatically", playAutomatically);
    }

    Animation() = default;
    // A copy takes the authored fields only.
    Animation(const Animation& o)
            : Component(o), clip(o.clip), clips(o.clips), playAutomatically(o.playAutomatically) {}

    // Starts the default clip from the beginning; false when there is none.
    bool Play();
    // Starts the clip of that name (the default one or one of `clips`) from the
    // beginning; an unknown name is logged and returns false.
    bool Play(std::string_view name);
    // Stops where it is: the pose stays as the last update left it.
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view name) const { return playing_ && playing_->name() == name; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One animation update of `dt` seconds of game time: AnimationSystem calls it.
    void Tick(float dt);

private:
    void Begin(const std::shared_ptr<AnimationClip>& c);

    std::shared_ptr<AnimationClip> playing_;  // null when stopped
    double time_ = 0;                         // clip seconds since it started
    int binding_ = -1;
    bool bound_ = false;  // bindings_ resolved since the last enable
    unsigned generation_ = 0;
    AnimationBindings bindings_;
    AnimationEventSender events_;
    AnimationSystem* system_ = nullptr;
};

}  // namespace sf

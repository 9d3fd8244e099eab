/*
 * Plays one clip at a time by advancing a clock, sending the events it passes and writing the
 * sampled pose. Starting a clip only records it and rewinds; binding and posing wait for the next
 * Tick. Starts and stops both bump generation_, which is how Tick notices that an event it sent
 * changed what is playing.
 */
#include "platform/animation/Animation.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/AnimationSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(Animation)

bool Animation::Play() {
    if (!clip) return false;
    Begin(clip.shared());
    return true;
}

bool Animation::Play(std::string_view name) {
    if (clip && clip->name() == name) {
        Begin(clip.shared());
        return true;
    }
    for (auto& c : clips)
        if (c && c->name() == name) {
            Begin(c.shared());
            return true;
        }
    Log::Write("Animation of '" + gameObject().name + "' has no clip '" + std::string(name) + "'");
    return false;
}

void Animation::Stop() {
    ++generation_;
    playing_.reset();
}

void Animation::Begin(const std::shared_ptr<AnimationClip>& c) {
    ++generation_;
    playing_ = c;
    time_ = 0;
    binding_ = -1;
}

void Animation::OnEnable() {
    bound_ = false;
    system_ = &AnimationSystem::Of(Engine::Get());
    system_->Add(this);
    if (playAutomatically) Play();
}

// Only the updates end here: playing_ and time_ survive, so with playAutomatically off a clip
// resumes where it was on the next enable.
void Animation::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

void Animation::OnDestroy() { OnDisable(); }

void Animation::Tick(float dt) {
    if (!playing_) return;
    if (!bound_) {
        bindings_.Reset(&gameObject());
        bound_ = true;
        binding_ = -1;
    }
    // Held here: an event may start another clip or stop this one.
    std::shared_ptr<AnimationClip> c = playing_;
    if (binding_ < 0) binding_ = bindings_.Bind(*c);
    const double from = time_;
    time_ += std::max(0.f, dt);
    unsigned generation = generation_;
    c->ForEachEventBetween(from, time_, c->loop(), [&](const ClipEvent& e) {
        events_.Send(gameObject(), *c, e);
        return generation == generation_ && isActiveAndEnabled();
    });
    // After an event that restarts or stops playback, time_ may belong to another play, so the old
    // clip writes no pose.
    if (generation != generation_ || !isActiveAndEnabled()) return;
    bindings_.BeginPose();
    bindings_.Blend(binding_, c->SampleTime(time_, c->loop()), 1);
    bindings_.WritePose();
    // Tested after the write, so the last step still poses the clip at its full length.
    if (!c->loop() && time_ >= c->length()) playing_.reset();
}

}  // namespace sf

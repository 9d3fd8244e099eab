#pragma once
// Plays an AnimatorController on its object: keeps the parameter values and the
// current state, tests the transitions once per animation update (game time), plays
// the states' clips on the object and its descendants, cross-fades between them and
// sends their events to the object's components.
//
// Parameters are addressed by hashed names: hash once (`static const int kJump =
// Animator::StringToHash("Jump")`) and pass the number; the name overloads hash on
// each call. A trigger stays set until a transition that tests it fires, which
// consumes it; setting a set trigger again changes nothing. A transition with an exit
// time waits until its state's normalised time reaches it. Transitions from any state
// are tried first, then those of the current state; while a cross-fade runs only
// transitions from any state can interrupt it. Play jumps to a state; CrossFade
// blends into it over a duration in seconds (0: at once).
//
// Disabling and enabling the animator starts it over: default state, default values.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/animation/AnimationBindings.h"
#include "platform/animation/AnimationEventSender.h"
#include "platform/animation/AnimatorController.h"

namespace sf {

class AnimationSystem;

class Animator : public Component {
    SF_COMPONENT(Animator)
public:
    Asset<AnimatorController> controller;
    float speed = 1;  // multiplies game time for this animator

    template <class V>
    void Visit(V& v) {
        v("controller", controller);
        v("speed", speed);
    }

    Animator() = default;
    // A copy takes the authored fields only: its state starts fresh on its own object.
    Animator(const Animator& o) : Component(o), controller(o.controller), speed(o.speed) {}

    // The same name always gives the same number, in every run.
    static int StringToHash(std::string_view name);

    // A parameter that is missing, or of another kind, is logged once and ignored.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    // Jumps to the start of `state`; an unknown name is logged and changes nothing.
    void Play(std::string_view state);
    // Blends from the current pose into the start of `state` over `duration` seconds.
    void CrossFade(std::string_view state, float duration);

    // Empty before a controller is set.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view state) const { return GetCurrentStateName() == state; }
    // Time in the current state over its clip's length: 0 at entry, 1 after one pass
    // (and beyond, for a loop).
    float GetNormalizedTime() const;
    bool IsInTransition() const;
    // Looks the clips' target objects up again (after the hierarchy changed).
    void Rebind() { bindingsReady_ = false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // One animation update of `dt` seconds of game time: AnimationSystem calls it.
    void Tick(float dt);

private:
    struct Playing {
        int state = -1;
        double time = 0;  // clip seconds since the state was entered
    };

    bool EnsureController();
    void ResetState();
    void Bind();
    int* Value(int id, ParameterKind kind);
    int ReadValue(int id, ParameterKind kind) const;
    int FindParameter(int id, ParameterKind kind) const;
    bool Advance(double dt);
    bool AdvanceOne(Playing& p, double dt);
    void EvaluateTransitions();
    bool Passes(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    void Enter(int state, float duration);
    void EnterByName(std::string_view state, float duration);
    void ApplyPose();
    void BlendState(const Playing& p, float weight);
    std::string Describe() const;  // how log lines name this animator
    const AnimatorState& StateOf(const Playing& p) const { return bound_->states()[size_t(p.state)]; }

    // Runtime state, bound lazily to whatever `controller` holds: a script may swap it.
    std::shared_ptr<AnimatorController> bound_;
    std::vector<int> values_;  // per parameter; bools and triggers as 0 / 1
    Playing current_;
    Playing previous_;        // the state a cross-fade leaves; state -1 when none
    double currentFrom_ = 0;  // current_.time before this update's advance
    double fadeDuration_ = 0;
    double fadeElapsed_ = 0;
    unsigned generation_ = 0;               // counts state changes, so an event can tell it made one
    mutable std::vector<int> reportedIds_;  // parameters already logged as missing
    bool bindingsReady_ = false;
    bool restartOnEnable_ = false;
    std::vector<int> stateBindings_;  // per state: binding number, -1 without a clip
    AnimationBindings bindings_;
    AnimationEventSender events_;
    AnimationSystem* system_ = nullptr;
};

}  // namespace sf

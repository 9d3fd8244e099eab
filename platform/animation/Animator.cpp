/*
 * Runs one object's state machine. Each Tick binds to the controller now set, advances the clip
 * times and sends their events, tests the transitions and writes the blended pose. Parameter
 * setters only store numbers in values_, which the transitions read at a later step. A state
 * changes only through Enter or ResetState, and both raise generation_: that is how the update
 * notices that game code called by an event has changed the state under it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/animation/AnimationSystem.h"

namespace sf {

SF_REGISTER_COMPONENT(Animator)

namespace {
// Normalised times that should meet exactly (60 frames of 1/60 s against 1.0) can
// miss by rounding.
constexpr double kTimeSlack = 1e-6;

// Names seen by StringToHash, so a log line can say which parameter it means.
std::unordered_map<int, std::string>& HashedNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}

const char* KindLabel(ParameterKind k) {
    switch (k) {
        case ParameterKind::Trigger: return "trigger";
        case ParameterKind::Bool: return "bool";
        case ParameterKind::Int: return "int";
    }
    return "?";
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    // 32-bit FNV-1a: stable across runs and platforms, unlike std::hash.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    int id = static_cast<int>(h);
    auto& names = HashedNames();
    if (names.find(id) == names.end()) names.emplace(id, std::string(name));
    return id;
}

// --- Parameters.

void Animator::SetTrigger(int id) {
    if (int* v = Value(id, ParameterKind::Trigger)) *v = 1;
}

void Animator::ResetTrigger(int id) {
    if (int* v = Value(id, ParameterKind::Trigger)) *v = 0;
}

void Animator::SetBool(int id, bool value) {
    if (int* v = Value(id, ParameterKind::Bool)) *v = value ? 1 : 0;
}

bool Animator::GetBool(int id) const { return ReadValue(id, ParameterKind::Bool) != 0; }

void Animator::SetInteger(int id, int value) {
    if (int* v = Value(id, ParameterKind::Int)) *v = value;
}

int Animator::GetInteger(int id) const { return ReadValue(id, ParameterKind::Int); }

// Binding comes before the lookup, so a value set ahead of the first Tick is kept:
// EnsureController then finds nothing new to reset. The pointer holds only until ResetState
// refills values_.
int* Animator::Value(int id, ParameterKind kind) {
    if (!EnsureController()) return nullptr;
    int index = FindParameter(id, kind);
    return index < 0 ? nullptr : &values_[size_t(index)];
}

int Animator::ReadValue(int id, ParameterKind kind) const {
    // Reading does not bind: before the first update the answer is the default.
    const AnimatorController* c = controller.get();
    // After a swap values_ still belongs to the old controller, hence the pointer test below. c
    // needs no null test, because FindParameter gives -1 without a controller.
    int index = FindParameter(id, kind);
    if (index < 0) return 0;
    return bound_.get() == c ? values_[size_t(index)] : c->parameters()[size_t(index)].defaultValue;
}

// The index fits both parameters() and values_. A parameter of another kind counts as missing:
// GetBool on an int logs and reads false.
int Animator::FindParameter(int id, ParameterKind kind) const {
    const AnimatorController* c = controller.get();
    if (!c) return -1;
    int index = c->FindParameter(id);
    if (index >= 0 && c->parameters()[size_t(index)].kind == kind) return index;
    if (std::find(reportedIds_.begin(), reportedIds_.end(), id) == reportedIds_.end()) {
        reportedIds_.push_back(id);
        auto name = HashedNames().find(id);
        std::string label;  // built by appending: g++ 12 -O2 misreads "#" + to_string() (-Wrestrict)
        if (name != HashedNames().end())
            label.append("'").append(name->second).append("'");
        else
            label.append("#").append(std::to_string(id));
        Log::Write(Describe() + " has no " + KindLabel(kind) + " parameter " + label);
    }
    return -1;
}

std::string Animator::Describe() const {
    std::string out = "Animator of '" + gameObject().name + "': controller";
    if (!controller.Path().empty()) out += " " + controller.Path();
    return out;
}

// --- States.

void Animator::Play(std::string_view state) { EnterByName(state, 0); }

void Animator::CrossFade(std::string_view state, float duration) { EnterByName(state, duration); }

// Binds first, because the index is looked up in bound_ and a later bind would reset the state
// entered here.
void Animator::EnterByName(std::string_view state, float duration) {
    if (!EnsureController()) return;
    int index = bound_->FindState(state);
    if (index < 0) {
        Log::Write(Describe() + " has no state '" + std::string(state) + "'");
        return;
    }
    Enter(index, duration);
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    const AnimatorController* c = controller.get();
    if (!c) return none;
    if (bound_.get() != c) return c->states()[size_t(c->defaultState())].name;
    return StateOf(current_).name;
}

float Animator::GetNormalizedTime() const {
    if (!bound_ || bound_.get() != controller.get()) return 0;
    return float(current_.time / StateOf(current_).Length());
}

bool Animator::IsInTransition() const { return bound_ && bound_.get() == controller.get() && previous_.state >= 0; }

// Only two states are kept: entering C with a fade while A still fades into B makes B the state
// being left and drops A. previous_ is a copy with its own time, so a state can also fade into
// itself.
void Animator::Enter(int state, float duration) {
    ++generation_;
    if (duration > 0) {
        previous_ = current_;
        fadeDuration_ = duration;
        fadeElapsed_ = 0;
    } else {
        previous_.state = -1;
    }
    current_ = {state, 0};
    currentFrom_ = 0;
}

// --- Life cycle.

void Animator::OnEnable() {
    // The first enable resets nothing, so parameters set beforehand survive. After a disable the
    // reset waits until here, so values set while disabled are lost.
    if (restartOnEnable_ && bound_) ResetState();
    restartOnEnable_ = false;
    bindingsReady_ = false;
    system_ = &AnimationSystem::Of(Engine::Get());
    system_->Add(this);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
    restartOnEnable_ = true;
}

void Animator::OnDestroy() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// Compares pointers, so a swapped controller is noticed at the next call and everything indexed by
// the old one is reset. False means that there is no controller.
bool Animator::EnsureController() {
    if (controller.shared() == bound_) return bound_ != nullptr;
    bound_ = controller.shared();
    bindingsReady_ = false;
    if (bound_) ResetState();
    return bound_ != nullptr;
}

void Animator::ResetState() {
    values_.clear();
    for (auto& p : bound_->parameters()) values_.push_back(p.kind == ParameterKind::Trigger ? 0 : p.defaultValue);
    ++generation_;
    current_ = {bound_->defaultState(), 0};
    previous_ = {};
    currentFrom_ = 0;
    fadeElapsed_ = fadeDuration_ = 0;
}

void Animator::Bind() {
    bindings_.Reset(&gameObject());
    stateBindings_.clear();
    for (auto& s : bound_->states()) stateBindings_.push_back(s.clip ? bindings_.Bind(*s.clip) : -1);
    bindingsReady_ = true;
}

// --- The update.

void Animator::Tick(float dt) {
    if (!EnsureController()) return;
    if (!bindingsReady_) Bind();
    // Taken after EnsureController, whose reset raises the number too and must not pass for a
    // change made by an event.
    unsigned generation = generation_;
    // Events run game code, which may switch states, or switch this animator off.
    bool undisturbed = Advance(std::max(0.0, double(dt) * speed));
    if (!isActiveAndEnabled()) return;
    // When an event has changed the state, the new one is posed first and its transitions wait for
    // the next Tick.
    if (undisturbed && generation == generation_) EvaluateTransitions();
    ApplyPose();
}

bool Animator::Advance(double dt) {
    // The fade runs on time scaled by the animator's speed but not by a state's: at speed 2 a 0.4
    // s fade takes 0.2 s of game time. The state being left keeps playing and sending events.
    if (previous_.state >= 0) {
        fadeElapsed_ += dt;
        if (!AdvanceOne(previous_, dt)) return false;
    }
    currentFrom_ = current_.time;
    if (!AdvanceOne(current_, dt)) return false;
    // Ending the fade before the transitions are tested lets those of the current state run in
    // this same update.
    if (previous_.state >= 0 && fadeElapsed_ + kTimeSlack >= fadeDuration_) previous_.state = -1;
    return true;
}

bool Animator::AdvanceOne(Playing& p, double dt) {
    const AnimatorState& s = StateOf(p);
    double from = p.time;
    p.time += dt * s.speed;
    if (!s.clip) return true;
    const AnimationClip& clip = *s.clip;
    unsigned generation = generation_;
    return clip.ForEachEventBetween(from, p.time, s.loop, [&](const ClipEvent& e) {
        events_.Send(gameObject(), clip, e);
        // False once the receiver has changed the state or switched this animator off: the
        // remaining events would come from a state already left.
        return generation == generation_ && isActiveAndEnabled();
    });
}

void Animator::EvaluateTransitions() {
    for (const AnimatorTransition& t : bound_->AnyStateTransitions()) {
        // Without this a condition that stays true, such as a bool, would restart the state at
        // every update.
        if (t.to == current_.state && !t.canTransitionToSelf) continue;
        if (Passes(t)) return Take(t);
    }
    // A cross-fade runs to its end unless a transition from any state cuts in.
    if (previous_.state >= 0) return;
    for (const AnimatorTransition& t : bound_->TransitionsFrom(current_.state))
        if (Passes(t)) return Take(t);
}

// All conditions must hold. Nothing is consumed here, so a trigger stays set when its transition
// fails on another condition.
bool Animator::Passes(const AnimatorTransition& t) const {
    if (t.hasExitTime && !ExitTimeReached(t)) return false;
    for (const AnimatorCondition& c : t.conditions) {
        int v = values_[size_t(c.parameter)];
        bool met = false;
        switch (c.mode) {
            case ConditionMode::TriggerSet: met = v != 0; break;
            case ConditionMode::Equals: met = v == c.value; break;
            case ConditionMode::NotEqual: met = v != c.value; break;
            case ConditionMode::Greater: met = v > c.value; break;
            case ConditionMode::Less: met = v < c.value; break;
        }
        if (!met) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    const AnimatorState& s = StateOf(current_);
    const double length = s.Length();
    const double now = current_.time / length;
    // Here the laps are not taken apart: an exit time of 2.5 on a loop waits for two and a half
    // passes.
    if (!s.loop || t.exitTime >= 1) return now + kTimeSlack >= t.exitTime;
    // A loop reaches an exit time below 1 once per lap: from that point to the lap's
    // end, or when a long frame wrapped past it.
    const double before = currentFrom_ / length;
    const double lapFraction = now - std::floor(now);
    // With an exit time of 0.75, a step from 0.7 to 1.1 ends at lap fraction 0.1, but the floors
    // go from -1 to 0, so the point was passed.
    return lapFraction + kTimeSlack >= t.exitTime ||
           std::floor(now - t.exitTime + kTimeSlack) > std::floor(before - t.exitTime + kTimeSlack);
}

void Animator::Take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == ConditionMode::TriggerSet) values_[size_t(c.parameter)] = 0;
    Enter(t.to, t.duration);
}

void Animator::ApplyPose() {
    bindings_.BeginPose();
    const bool fading = previous_.state >= 0;
    // The state being left goes in first at weight 1, then the current one at the fade's share:
    // 0.05 s into a 0.2 s fade gives 0.25. Enter sets previous_ only with a duration above zero,
    // so the division never meets a zero.
    if (fading) BlendState(previous_, 1);
    BlendState(current_, fading ? float(fadeElapsed_ / fadeDuration_) : 1.f);
    bindings_.WritePose();
}

void Animator::BlendState(const Playing& p, float weight) {
    int binding = stateBindings_[size_t(p.state)];
    if (binding < 0) return;
    const AnimatorState& s = StateOf(p);
    bindings_.Blend(binding, s.clip->SampleTime(p.time, s.loop), weight);
}

}  // namespace sf

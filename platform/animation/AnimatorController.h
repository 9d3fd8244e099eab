#pragma once
// A state machine of clips, authored as JSON and shared by every Animator that uses
// it: parameters (triggers, bools, integers), states that each play a clip, and
// transitions between them that fire on parameter conditions and/or when a state's
// normalised time reaches an exit time, cross-fading over a duration in seconds.
// It holds no per-object state; that lives in the Animator.
//
// The file format (assets/animations/<name>.controller.json):
//   { "parameters": [ { "name": "Jump", "kind": "trigger" },
//                     { "name": "NoWeapon", "kind": "bool", "default": true },
//                     { "name": "WeaponAnimationNum", "kind": "int", "default": 0 } ],
//     "states": [ { "name": "Idle", "clip": "animations/idle.clip.json", "speed": 1, "loop": true },
//                 { "name": "Jump", "clip": "animations/jump.clip.json" } ],
//     "defaultState": "Idle",           // optional: the first state
//     "transitions": [
//       { "from": "*", "to": "Jump", "conditions": [ { "parameter": "Jump" } ], "duration": 0.1 },
//       { "from": "Jump", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.2 },
//       { "from": "Idle", "to": "Aim", "conditions": [
//           { "parameter": "NoWeapon", "value": false },
//           { "parameter": "WeaponAnimationNum", "mode": "greater", "value": 0 } ] } ] }
// A trigger condition is just its parameter; a bool one tests "value"; an integer one
// compares with "mode" equals, notEqual, greater or less. "from": "*" is any state;
// such a transition does not re-enter the state it would leave unless
// "canTransitionToSelf" is true. A state's "loop" overrides its clip's; a state
// without a clip holds still and counts time as if its clip lasted one second.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Assets.h"
#include "platform/animation/AnimationClip.h"

namespace sf {

class AssetJsonReader;

enum class ParameterKind { Trigger, Bool, Int };
enum class ConditionMode { TriggerSet, Equals, NotEqual, Greater, Less };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // Animator::StringToHash(name)
    ParameterKind kind = ParameterKind::Trigger;
    int defaultValue = 0;  // bools as 0 / 1
};

struct AnimatorCondition {
    int parameter = 0;  // index into parameters()
    ConditionMode mode = ConditionMode::TriggerSet;
    int value = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be null: an empty state
    float speed = 1;
    bool loop = false;
    // Clip seconds for normalised time: the clip's length, 1 without a clip.
    float Length() const { return clip ? clip->length() : 1.f; }
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 = any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float duration = 0;  // seconds of cross-fade
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    // Finds the clip a state names; the asset loader uses the asset database.
    using ClipSource = std::function<std::shared_ptr<AnimationClip>(const std::string& path, ContentErrors& errors)>;

    // Reads a parsed controller; `file` names errors. Null on error, with every
    // mistake added to `errors`, each naming the file and the JSON path.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& doc, const std::string& file,
                                                        ContentErrors& errors, const ClipSource& clips);
    static std::shared_ptr<AnimatorController> FromText(const std::string& text, const std::string& file,
                                                        ContentErrors& errors, const ClipSource& clips);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    int defaultState() const { return defaultState_; }
    // Transitions out of state `s`, in authored order; and those from any state.
    const std::vector<AnimatorTransition>& TransitionsFrom(int s) const { return fromState_[size_t(s)]; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return fromAny_; }

    int FindState(std::string_view name) const;  // -1 when absent
    int FindParameter(int id) const;             // by hashed name; -1 when absent

private:
    void ReadParameters(AssetJsonReader& r, const nlohmann::json& doc);
    void ReadStates(AssetJsonReader& r, const nlohmann::json& doc, const ClipSource& clips);
    void ReadDefaultState(AssetJsonReader& r, const nlohmann::json& doc);
    void ReadTransitions(AssetJsonReader& r, const nlohmann::json& doc);
    bool ReadTransition(AssetJsonReader& r, const nlohmann::json& j, const std::string& path, AnimatorTransition& t);
    bool ReadCondition(AssetJsonReader& r, const nlohmann::json& j, const std::string& path, AnimatorCondition& c);

    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    int defaultState_ = 0;
    std::vector<std::vector<AnimatorTransition>> fromState_;  // per state
    std::vector<AnimatorTransition> fromAny_;
};

template <>
struct AssetTraits<AnimatorController> {
    static const char* Kind() { return "animator controller"; }
    static std::shared_ptr<AnimatorController> Load(const std::string& path, ContentErrors& errors);
};

}  // namespace sf

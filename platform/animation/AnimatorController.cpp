/*
 * Turns a controller's JSON into the index-based tables that an Animator runs on. FromText and the
 * asset loader both end in FromJson, which reads the sections in a fixed order, because the
 * default state and the transitions look up states and parameters read before them. Most mistakes
 * are noted and the reading goes on, so one load can report many of them. A controller with
 * mistakes is not handed out, and the Animator relies on that when it uses the indices unchecked.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/JsonReader.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AssetJsonReader.h"

namespace sf {

using nlohmann::json;

namespace {
// ParseKind matches the file's text against these words, so changing one changes the file format.
const char* KindName(ParameterKind k) {
    switch (k) {
        case ParameterKind::Trigger: return "trigger";
        case ParameterKind::Bool: return "bool";
        case ParameterKind::Int: return "int";
    }
    return "?";
}

bool ParseKind(const std::string& text, ParameterKind& kind) {
    for (ParameterKind k : {ParameterKind::Trigger, ParameterKind::Bool, ParameterKind::Int})
        if (text == KindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// TriggerSet has no word here: ReadCondition sets it from the parameter's kind. On an unknown word
// `mode` is left as it was.
bool ParseMode(const std::string& text, ConditionMode& mode) {
    static const std::pair<const char*, ConditionMode> kModes[] = {{"equals", ConditionMode::Equals},
                                                                   {"notEqual", ConditionMode::NotEqual},
                                                                   {"greater", ConditionMode::Greater},
                                                                   {"less", ConditionMode::Less}};
    for (auto& [name, m] : kModes)
        if (text == name) {
            mode = m;
            return true;
        }
    return false;
}

// The array member `name` of `doc`, or null (absent, or not an array: reported).
const json* ArrayMember(AssetJsonReader& r, const json& doc, const char* name, bool required) {
    auto it = doc.find(name);
    if (it == doc.end()) {
        if (required) r.Error(std::string("/") + name, "missing");
        return nullptr;
    }
    // The result points into `doc` and is good only as long as that document lives.
    return r.Array(*it, std::string("/") + name) ? &*it : nullptr;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromText(const std::string& text, const std::string& file,
                                                                 ContentErrors& errors, const ClipSource& clips) {
    AssetJsonReader r(file, errors);
    json doc = r.Parse(text);
    if (!r.ok()) return nullptr;
    return FromJson(doc, file, errors, clips);
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& file,
                                                                 ContentErrors& errors, const ClipSource& clips) {
    AssetJsonReader r(file, errors);
    auto c = std::make_shared<AnimatorController>();
    if (r.Object(doc, "", {"parameters", "states", "defaultState", "transitions"})) {
        // Parameters and states come before the transitions, which store indices into both. Read
        // earlier, each name in a transition would be reported as unknown.
        c->ReadParameters(r, doc);
        c->ReadStates(r, doc, clips);
        c->ReadDefaultState(r, doc);
        c->ReadTransitions(r, doc);
    }
    // A half-read controller is dropped here. What gets through has at least one state, and its
    // transitions hold valid state and parameter indices.
    if (!r.ok()) return nullptr;
    return c;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return int(i);
    return -1;
}

void AnimatorController::ReadParameters(AssetJsonReader& r, const json& doc) {
    const json* list = ArrayMember(r, doc, "parameters", false);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& j = (*list)[i];
        std::string path = AssetJsonReader::Join("/parameters", i);
        // A broken entry is skipped and the rest are still read. A condition that names the
        // skipped parameter is then reported as well.
        if (!r.Object(j, path, {"name", "kind", "default"})) continue;
        AnimatorParameter p;
        std::string kind;
        if (!r.String(j, "name", path, p.name, true) || !r.String(j, "kind", path, kind, true)) continue;
        if (!ParseKind(kind, p.kind)) {
            r.Error(path + "/kind", "unknown kind \"" + kind + "\" (one of: trigger, bool, int)");
            continue;
        }
        // The same hash that game code uses, so a number from StringToHash finds this parameter.
        p.id = Animator::StringToHash(p.name);
        if (p.kind == ParameterKind::Bool) {
            bool on = false;
            if (r.Bool(j, "default", path, on, false)) p.defaultValue = on ? 1 : 0;
        } else if (p.kind == ParameterKind::Int) {
            r.Integer(j, "default", path, p.defaultValue, false);
        } else if (j.contains("default")) {
            r.Error(path + "/default", "a trigger has no default: it starts unset");
        }
        if (p.name.empty()) r.Error(path + "/name", "must not be empty");
        // Parameters are found by number alone, so a second one with the same number could never
        // be reached. That makes a clash of two different names an error too.
        for (auto& other : parameters_)
            if (other.id == p.id)
                r.Error(path + "/name", other.name == p.name
                                            ? "a second parameter \"" + p.name + "\""
                                            : "\"" + p.name + "\" hashes like \"" + other.name + "\"; rename one");
        // Added even after an error above, so that conditions naming it do not bring up further
        // errors.
        parameters_.push_back(std::move(p));
    }
}

void AnimatorController::ReadStates(AssetJsonReader& r, const json& doc, const ClipSource& clips) {
    const json* list = ArrayMember(r, doc, "states", true);
    if (!list) return;
    if (list->empty()) r.Error("/states", "a controller needs at least one state");
    for (size_t i = 0; i < list->size(); ++i) {
        const json& j = (*list)[i];
        std::string path = AssetJsonReader::Join("/states", i);
        if (!r.Object(j, path, {"name", "clip", "speed", "loop"})) continue;
        AnimatorState s;
        if (!r.String(j, "name", path, s.name, true)) continue;
        // Tested before the state joins the list, or it would find itself.
        if (FindState(s.name) >= 0) r.Error(path + "/name", "a second state \"" + s.name + "\"");
        auto clip = j.find("clip");
        std::string clipPath;
        // A missing clip and an explicit null both mean an empty state.
        if (clip != j.end() && !clip->is_null() && r.String(j, "clip", path, clipPath, true)) {
            // The clip's own errors are gathered apart, so the line that says which state wanted
            // the clip comes before them.
            ContentErrors clipErrors;
            s.clip = clips(clipPath, clipErrors);
            if (!s.clip) {
                r.Error(path + "/clip", "cannot load animation clip \"" + clipPath + "\"");
                AddOnce(r.errors(), std::move(clipErrors));
            }
        }
        // The clip's setting is the starting value, and a "loop" in the state replaces it: with a
        // looping clip, "loop": false plays it once.
        s.loop = s.clip && s.clip->loop();
        r.Bool(j, "loop", path, s.loop, false);
        // Zero is allowed and holds the clip at its start. A negative speed would run the time
        // backwards below 0.
        if (r.Number(j, "speed", path, s.speed, false) && !(s.speed >= 0))
            r.Error(path + "/speed", "must not be negative");
        states_.push_back(std::move(s));
    }
    // One list per state, empty ones included, so TransitionsFrom works for a state that nothing
    // leaves. It must happen before ReadTransitions indexes the lists.
    fromState_.resize(states_.size());
}

void AnimatorController::ReadDefaultState(AssetJsonReader& r, const json& doc) {
    std::string name;
    // Without the member defaultState_ stays 0, the first state.
    if (!r.String(doc, "defaultState", "", name, false)) return;
    defaultState_ = FindState(name);
    if (defaultState_ < 0) {
        r.Error("/defaultState", "no state \"" + name + "\"");
        defaultState_ = 0;
    }
}

void AnimatorController::ReadTransitions(AssetJsonReader& r, const json& doc) {
    const json* list = ArrayMember(r, doc, "transitions", false);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        AnimatorTransition t;
        if (!ReadTransition(r, (*list)[i], AssetJsonReader::Join("/transitions", i), t)) continue;
        // An unknown "from" also leaves -1, but ReadTransition has refused it by now, so here -1
        // can only mean any state. Appending keeps the authored order, which decides the
        // transition that fires when several pass.
        if (t.from < 0)
            fromAny_.push_back(std::move(t));
        else
            fromState_[size_t(t.from)].push_back(std::move(t));
    }
}

bool AnimatorController::ReadTransition(AssetJsonReader& r, const json& j, const std::string& path,
                                        AnimatorTransition& t) {
    if (!r.Object(j, path, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}))
        return false;
    // Success is judged by whether the error list grew from here on, so the checks below can all
    // run and report before the transition is refused.
    size_t before = r.errors().size();
    std::string from, to;
    if (r.String(j, "from", path, from, true) && from != "*" && (t.from = FindState(from)) < 0)
        r.Error(path + "/from", "no state \"" + from + "\" (\"*\" is any state)");
    if (r.String(j, "to", path, to, true) && (t.to = FindState(to)) < 0)
        r.Error(path + "/to", "no state \"" + to + "\"");
    r.Bool(j, "hasExitTime", path, t.hasExitTime, false);
    // "hasExitTime" has to be read before this, since an exit time without it is refused.
    if (r.Number(j, "exitTime", path, t.exitTime, false)) {
        if (!t.hasExitTime)
            r.Error(path + "/exitTime", "given without \"hasExitTime\": true");
        else if (!(t.exitTime >= 0))
            r.Error(path + "/exitTime", "must not be negative");
    }
    if (r.Number(j, "duration", path, t.duration, false) && !(t.duration >= 0))
        r.Error(path + "/duration", "must not be negative");
    // The member's presence is what counts, not its value: even false is refused on a transition
    // from a named state.
    if (r.Bool(j, "canTransitionToSelf", path, t.canTransitionToSelf, false) && from != "*")
        r.Error(path + "/canTransitionToSelf", "only a transition from any state (\"*\") can take it");
    if (from == "*" && t.hasExitTime) r.Error(path + "/hasExitTime", "a transition from any state has no exit time");
    if (auto list = j.find("conditions"); list != j.end() && r.Array(*list, path + "/conditions"))
        for (size_t i = 0; i < list->size(); ++i) {
            AnimatorCondition c;
            // A condition that fails is left out, but its error still makes the whole transition
            // fail. It is never stored with fewer conditions than authored, which would let it
            // fire too easily.
            if (ReadCondition(r, (*list)[i], AssetJsonReader::Join(path + "/conditions", i), c))
                t.conditions.push_back(c);
        }
    // Tested only when nothing else went wrong: a refused condition leaves the list empty too, and
    // this message would then mislead.
    if (r.errors().size() == before && t.conditions.empty() && !t.hasExitTime)
        r.Error(path, "needs conditions or an exit time, or it would fire on every update");
    return r.errors().size() == before;
}

bool AnimatorController::ReadCondition(AssetJsonReader& r, const json& j, const std::string& path,
                                       AnimatorCondition& c) {
    if (!r.Object(j, path, {"parameter", "mode", "value"})) return false;
    std::string name;
    if (!r.String(j, "parameter", path, name, true)) return false;
    c.parameter = FindParameter(Animator::StringToHash(name));
    // The name is compared as well, because an undeclared name could hash to the number of a
    // declared one.
    if (c.parameter < 0 || parameters_[size_t(c.parameter)].name != name) {
        r.Error(path + "/parameter", "no parameter \"" + name + "\"");
        return false;
    }
    const ParameterKind kind = parameters_[size_t(c.parameter)].kind;
    if (kind == ParameterKind::Trigger) {
        // Both extras are looked for before giving up, so a condition with "mode" and "value" gets
        // two errors at once.
        for (const char* extra : {"mode", "value"})
            if (j.contains(extra)) r.Error(path + "/" + extra, "a trigger condition is just its parameter");
        c.mode = ConditionMode::TriggerSet;
        return !j.contains("mode") && !j.contains("value");
    }
    if (kind == ParameterKind::Bool) {
        if (j.contains("mode")) r.Error(path + "/mode", "a bool condition only tests \"value\"");
        bool value = false;
        if (!r.Bool(j, "value", path, value, true) || j.contains("mode")) return false;
        // A bool becomes a comparison with 0 or 1, so Animator::Passes needs no case for it:
        // "value": false is stored as Equals 0.
        c.mode = ConditionMode::Equals;
        c.value = value ? 1 : 0;
        return true;
    }
    std::string mode;
    if (r.String(j, "mode", path, mode, true) && !ParseMode(mode, c.mode)) {
        r.Error(path + "/mode", "unknown mode \"" + mode + "\" (one of: equals, notEqual, greater, less)");
        return false;
    }
    // A missing "mode" gets this far, so that a bad "value" is reported in the same load; the
    // empty text then refuses the condition.
    return r.Integer(j, "value", path, c.value, true) && !mode.empty();
}

std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::Load(const std::string& path,
                                                                          ContentErrors& errors) {
    json doc;
    if (!JsonReader::ReadAsset(path, doc, errors)) return nullptr;
    // Clips come through the asset database, with the error list that ReadStates passes in, so a
    // clip's mistakes are reported along with the controller's.
    return AnimatorController::FromJson(doc, AssetDatabase::DisplayPath(path), errors,
                                        [](const std::string& clipPath, ContentErrors& clipErrors) {
                                            return AssetDatabase::Load<AnimationClip>(clipPath, clipErrors);
                                        });
}

}  // namespace sf

#pragma once
// The curves of some clips tied to one animated object's descendants. Each distinct
// (path, property) becomes a slot whose target transform and colour or alpha
// receivers are looked up once, when a clip is first bound, and never per frame.
// A frame's pose is built by blending clips into the slots in order (the first at
// full weight, a cross-fade's incoming clip over it at its weight) and then written
// to the objects once, so a property two clips animate is written a single time.
//
// A path that names no object is logged once and its curves are skipped.
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/animation/AnimatedProperties.h"
#include "platform/animation/AnimationClip.h"

namespace sf {

class Component;
class GameObject;
class Transform;

class AnimationBindings {
public:
    // Forgets every slot; later binds resolve again under `root`, whose own
    // component owns these bindings.
    void Reset(GameObject* root);
    // Binds `clip` (resolving any path not seen yet) and returns its binding number;
    // a clip bound before returns the same number.
    int Bind(const AnimationClip& clip);

    void BeginPose();
    // Blends binding `binding` sampled at `clipTime` with `weight` in [0, 1] over what
    // earlier Blends of this pose left (or over the current values, for the first).
    void Blend(int binding, float clipTime, float weight);
    // Writes the blended slots to their objects.
    void WritePose();

    size_t SlotCount() const { return slots_.size(); }

private:
    template <class Sink>
    struct Receiver {
        Ref<Component> owner;
        Sink* sink = nullptr;
    };
    struct Slot {
        std::string path;
        CurveProperty property = CurveProperty::Position;
        std::string colorName;
        Ref<Transform> target;
        std::vector<Receiver<IAnimatedColor>> colors;
        std::vector<Receiver<IAnimatedAlpha>> alphas;
        Vec4 value{0};  // this pose so far
        Vec4 last{0};   // last written, the base for colours and alpha
        bool hasLast = false;
        bool touched = false;
        bool usable = false;  // has a target (and, for colours and alpha, a receiver)
    };
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<int> slots;  // per curve
    };

    int SlotFor(const AnimationClip& clip, const AnimationCurve& curve);
    void ResolveSlot(Slot& slot, const AnimationClip& clip);
    Vec4 BaseValue(const Slot& slot, Vec4 sample) const;
    static Vec4 Mix(CurveProperty property, Vec4 a, Vec4 b, float weight);
    void Write(Slot& slot);

    GameObject* root_ = nullptr;
    std::vector<Slot> slots_;
    std::vector<ClipBinding> bindings_;
    std::vector<int> touched_;  // slots blended in this pose
};

}  // namespace sf

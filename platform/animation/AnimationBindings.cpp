/*
 * Turns sampled curve values into writes on transforms, activity and component colours or alpha.
 * Bind maps every curve of a clip to an index in slots_, and Blend walks the curves and those
 * indices side by side. A pose runs BeginPose, one Blend per clip, then WritePose; touched_
 * carries the slots to write from Blend to WritePose. Binding numbers and slot indices are
 * positions in vectors that only grow until Reset, so numbers taken before a Reset must not be
 * used after it.
 */
#include "platform/animation/AnimationBindings.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sf {

void AnimationBindings::Reset(GameObject* root) {
    root_ = root;
    slots_.clear();
    bindings_.clear();
    touched_.clear();
}

int AnimationBindings::Bind(const AnimationClip& clip) {
    // Clips are matched by address. The binding keeps a bare pointer that Blend reads through, so
    // a bound clip has to stay alive until Reset.
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == &clip) return int(i);
    ClipBinding b;
    b.clip = &clip;
    for (const AnimationCurve& curve : clip.curves()) b.slots.push_back(SlotFor(clip, curve));
    bindings_.push_back(std::move(b));
    return int(bindings_.size()) - 1;
}

int AnimationBindings::SlotFor(const AnimationClip& clip, const AnimationCurve& curve) {
    // Slots that failed to resolve are found here as well, so their path is neither looked up nor
    // logged again until Reset.
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (s.property == curve.property && s.path == curve.path && s.colorName == curve.colorName) return int(i);
    }
    Slot s;
    s.path = curve.path;
    s.property = curve.property;
    s.colorName = curve.colorName;
    ResolveSlot(s, clip);
    slots_.push_back(std::move(s));
    return int(slots_.size()) - 1;
}

void AnimationBindings::ResolveSlot(Slot& slot, const AnimationClip& clip) {
    if (!root_) return;
    std::string where = "Animation of '" + root_->name + "': clip '" + clip.name() + "' ";
    Transform* t = slot.path.empty() ? &root_->transform() : root_->transform().Find(slot.path);
    if (!t) {
        Log::Write(where + "animates '" + slot.path + "', which is not there");
        return;
    }
    slot.target = t;
    slot.usable = true;
    // Transform values and activity need only the object; colours and alpha also need a component
    // that takes them.
    if (slot.property != CurveProperty::Color && slot.property != CurveProperty::Alpha) return;
    for (auto& c : t->gameObject().components()) {
        if (auto* sink = dynamic_cast<IAnimatedColor*>(c.get())) slot.colors.push_back({c.get(), sink});
        if (auto* sink = dynamic_cast<IAnimatedAlpha*>(c.get())) slot.alphas.push_back({c.get(), sink});
    }
    auto& alphas = slot.alphas;
    // The any_of test must come first: with no branch fader present, the erase would drop every
    // receiver.
    if (std::any_of(alphas.begin(), alphas.end(), [](const auto& r) { return r.sink->FadesBranch(); }))
        alphas.erase(std::remove_if(alphas.begin(), alphas.end(), [](const auto& r) { return !r.sink->FadesBranch(); }),
                     alphas.end());
    bool color = slot.property == CurveProperty::Color;
    slot.usable = color ? !slot.colors.empty() : !slot.alphas.empty();
    if (!slot.usable)
        Log::Write(where + "animates " + (color ? "colour '" + slot.colorName + "'" : std::string("alpha")) + " of '" +
                   t->gameObject().name + "', which has no component that takes it");
}

void AnimationBindings::BeginPose() {
    // Clears the flags through the list, so the list must be emptied last. value and last stay,
    // since last is the base for a later colour or alpha blend.
    for (int i : touched_) slots_[size_t(i)].touched = false;
    touched_.clear();
}

void AnimationBindings::Blend(int binding, float clipTime, float weight) {
    const ClipBinding& b = bindings_[size_t(binding)];
    const auto& curves = b.clip->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        Slot& slot = slots_[size_t(b.slots[i])];
        if (!slot.usable) continue;
        Vec4 sample = curves[i].Sample(clipTime);
        if (slot.touched) {
            // A slot at 2 from the first clip, with a sample of 6 at weight 0.25, becomes 2 + (6 -
            // 2) * 0.25 = 3.
            slot.value = Mix(slot.property, slot.value, sample, weight);
            continue;
        }
        slot.touched = true;
        touched_.push_back(b.slots[i]);
        // Full weight needs no base. A lower weight starts from what the object shows now, so a
        // lone clip can ease in.
        slot.value = weight >= 1 ? sample : Mix(slot.property, BaseValue(slot, sample), sample, weight);
    }
}

Vec4 AnimationBindings::BaseValue(const Slot& slot, Vec4 sample) const {
    Transform* t = slot.target.get();
    if (!t) return sample;
    switch (slot.property) {
        case CurveProperty::Position: return Vec4(t->localPosition(), 0);
        case CurveProperty::Rotation: return PackQuat(t->localRotation());
        case CurveProperty::Scale: return Vec4(t->localScale(), 0);
        case CurveProperty::Active: return Vec4(t->gameObject().activeSelf() ? 1.f : 0.f, 0, 0, 0);
        case CurveProperty::Color:
        // Before the first write the sample is its own base, so the weight has no effect on that
        // pose.
        case CurveProperty::Alpha: return slot.hasLast ? slot.last : sample;  // nothing to read them back from
    }
    return sample;
}

Vec4 AnimationBindings::Mix(CurveProperty property, Vec4 a, Vec4 b, float weight) {
    if (property == CurveProperty::Rotation) return PackQuat(math::Lerp(UnpackQuat(a), UnpackQuat(b), weight));
    // Activity has no halfway state: weight 0.4 keeps a, 0.5 already takes b.
    if (property == CurveProperty::Active) return weight >= 0.5f ? b : a;
    return a + (b - a) * math::Clamp01(weight);
}

void AnimationBindings::WritePose() {
    // Indexed: writing activity runs enable handlers, which must not find a stale iterator.
    for (size_t i = 0; i < touched_.size(); ++i) Write(slots_[size_t(touched_[i])]);
}

void AnimationBindings::Write(Slot& slot) {
    Transform* t = slot.target.get();
    if (!t) return;
    const Vec4 v = slot.value;
    slot.last = v;
    slot.hasLast = true;
    switch (slot.property) {
        case CurveProperty::Position:
            // Setters run only on a change, so a held pose does not move the transform again on
            // every update.
            if (t->localPosition() != Vec3(v)) t->SetLocalPosition(Vec3(v));
            break;
        case CurveProperty::Rotation:
            if (t->localRotation() != UnpackQuat(v)) t->SetLocalRotation(UnpackQuat(v));
            break;
        case CurveProperty::Scale:
            if (t->localScale() != Vec3(v)) t->SetLocalScale(Vec3(v));
            break;
        case CurveProperty::Active: t->gameObject().SetActive(v.x >= 0.5f); break;
        case CurveProperty::Color:
            // The sink points into the owner component, so it may be used only while owner still
            // gives one.
            for (auto& r : slot.colors)
                if (Component* c = r.owner.get())
                    Engine::Guard(c, "AnimatedColor", [&] {
                        r.sink->SetAnimatedColor(slot.colorName, {v.x, v.y, v.z, v.w});
                    });
            break;
        case CurveProperty::Alpha:
            for (auto& r : slot.alphas)
                if (Component* c = r.owner.get())
                    Engine::Guard(c, "AnimatedAlpha", [&] { r.sink->SetAnimatedAlpha(v.x); });
            break;
    }
}

}  // namespace sf

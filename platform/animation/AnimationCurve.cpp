/*
 * Parses property names and samples a curve from two parallel arrays, times and values. Sample
 * finds the pair of keys around a time and mixes them in the way the property calls for. It relies
 * on strictly increasing times and arrays of equal length; AddKey keeps the lengths equal but does
 * not check the order, which is left to the caller.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace sf {

bool AnimationCurve::ParseProperty(std::string_view text, CurveProperty& property, std::string& name) {
    static constexpr std::string_view kMaterial = "material.";
    static const std::pair<std::string_view, CurveProperty> kPlain[] = {{"position", CurveProperty::Position},
                                                                        {"rotation", CurveProperty::Rotation},
                                                                        {"scale", CurveProperty::Scale},
                                                                        {"active", CurveProperty::Active},
                                                                        {"alpha", CurveProperty::Alpha}};
    for (auto& [label, p] : kPlain)
        if (text == label) {
            property = p;
            name.clear();
            return true;
        }
    // The size must be greater, not equal, so "material." with no name after it is unknown. On
    // false, both outputs are left as they were.
    if (text.size() > kMaterial.size() && text.substr(0, kMaterial.size()) == kMaterial) {
        property = CurveProperty::Color;
        name = std::string(text.substr(kMaterial.size()));
        return true;
    }
    return false;
}

const char* AnimationCurve::PropertyLabel(CurveProperty property) {
    switch (property) {
        case CurveProperty::Position: return "position";
        case CurveProperty::Rotation: return "rotation";
        case CurveProperty::Scale: return "scale";
        case CurveProperty::Active: return "active";
        case CurveProperty::Color: return "material colour";
        case CurveProperty::Alpha: return "alpha";
    }
    return "?";
}

void AnimationCurve::AddKey(float time, Vec4 value) {
    times.push_back(time);
    values.push_back(value);
}

Vec4 AnimationCurve::Sample(float time) const {
    if (times.empty()) return Vec4(0);
    // Outside the keys the nearest end value holds. These two returns also guarantee a key on each
    // side below, so i + 1 exists.
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    // With times 0, 1, 3 and time 1, upper_bound lands on index 2 and i is 1: an exact hit starts
    // at its own key.
    size_t i = size_t(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    if (property == CurveProperty::Active) return values[i];
    // Between keys at 1 and 3, time 1.5 gives 0.25.
    float f = (time - times[i]) / (times[i + 1] - times[i]);
    if (property == CurveProperty::Rotation)
        return PackQuat(math::Lerp(UnpackQuat(values[i]), UnpackQuat(values[i + 1]), f));
    return values[i] + (values[i + 1] - values[i]) * f;
}

}  // namespace sf

/*
 * Builds a clip from JSON, collecting as many mistakes as it can in one pass, and hands the clip
 * out only when there were none. Text and asset files both end up in FromJson, which reads the
 * plain fields first, because key and event times are checked against length_. Curves and then
 * events follow, all reporting through the same AssetJsonReader, whose ok() decides the result.
 * SampleTime is the one part used during play.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/JsonReader.h"
#include "platform/animation/AssetJsonReader.h"

namespace sf {

using nlohmann::json;

namespace {
// "assets/animations/ScreenClose.clip.json" -> "ScreenClose".
std::string NameFromFile(const std::string& file) {
    size_t slash = file.find_last_of('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    // Cuts at the first dot, so "Run.fast.clip.json" gives "Run"; without a dot find returns npos
    // and the whole name stays.
    return base.substr(0, base.find('.'));
}

std::string WithinClip(float length) {
    std::ostringstream out;
    out << "must lie within the clip, 0 to " << length;
    return out.str();
}
}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromText(const std::string& text, const std::string& file,
                                                       ContentErrors& errors) {
    AssetJsonReader r(file, errors);
    json doc = r.Parse(text);
    if (!r.ok()) return nullptr;
    return FromJson(doc, file, errors);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& doc, const std::string& file,
                                                       ContentErrors& errors) {
    AssetJsonReader r(file, errors);
    auto clip = std::make_shared<AnimationClip>();
    if (r.Object(doc, "", {"name", "length", "loop", "curves", "events"})) {
        // Set before "name" is read, so it remains when the document gives none.
        clip->name_ = NameFromFile(file);
        r.String(doc, "name", "", clip->name_, false);
        // A zero length would make fmod in SampleTime return NaN and would divide by zero when
        // laps are counted. The negated test also turns away NaN.
        if (r.Number(doc, "length", "", clip->length_, true) && !(clip->length_ > 0))
            r.Error("/length", "must be more than 0");
        r.Bool(doc, "loop", "", clip->loop_, false);
        // With a bad length the time checks below would mean nothing, so curves and events are
        // left unread.
        if (r.ok()) {
            clip->ReadCurves(r, doc);
            clip->ReadEvents(r, doc);
        }
    }
    if (!r.ok()) return nullptr;
    return clip;
}

float AnimationClip::SampleTime(double time, bool looping) const {
    if (time <= 0) return 0;
    // With length 2, time 5 gives 1 when looping and 2 when not; time 2 gives 0 when looping, the
    // start of the next lap. The reduction is done in double, so a long play keeps its precision.
    if (looping) return float(std::fmod(time, double(length_)));
    return float(std::min(time, double(length_)));
}

bool AnimationClip::ReadCurves(AssetJsonReader& r, const json& doc) {
    auto it = doc.find("curves");
    if (it == doc.end()) return true;
    if (!r.Array(*it, "/curves")) return false;
    for (size_t i = 0; i < it->size(); ++i) {
        std::string path = AssetJsonReader::Join("/curves", i);
        // A bad curve adds nothing to curves_, and the loop goes on so that later curves are still
        // checked.
        if (!ReadCurve(r, (*it)[i], path)) continue;
        const AnimationCurve& added = curves_.back();
        // Two such curves would share one slot in AnimationBindings, and the second would blend
        // over the first within a single Blend. The bound k + 1 leaves out the curve just added.
        for (size_t k = 0; k + 1 < curves_.size(); ++k)
            if (curves_[k].path == added.path && curves_[k].property == added.property &&
                curves_[k].colorName == added.colorName)
                r.Error(path,
                        "a second curve for the same object and property (first at /curves/" + std::to_string(k) + ")");
    }
    return r.ok();
}

bool AnimationClip::ReadCurve(AssetJsonReader& r, const json& j, const std::string& path) {
    if (!r.Object(j, path, {"path", "property", "keys"})) return false;
    AnimationCurve curve;
    r.String(j, "path", path, curve.path, false);
    std::string property;
    // The property must be known before the keys, because ReadKey picks the form of a value by it.
    if (r.String(j, "property", path, property, true) &&
        !AnimationCurve::ParseProperty(property, curve.property, curve.colorName)) {
        r.Error(path + "/property", "unknown property \"" + property +
                                        "\" (one of: position, rotation, scale, active, alpha, material.<name>)");
        return false;
    }
    auto keys = j.find("keys");
    if (keys == j.end()) {
        r.Error(path + "/keys", "missing");
        return false;
    }
    if (!r.Array(*keys, path + "/keys")) return false;
    bool good = !keys->empty();
    if (!good) r.Error(path + "/keys", "a curve needs at least one key");
    // ReadKey stands before good in the && so that it runs for every key; the other way round, the
    // first bad key would hide mistakes in the rest.
    for (size_t i = 0; i < keys->size(); ++i)
        good = ReadKey(r, (*keys)[i], AssetJsonReader::Join(path + "/keys", i), curve) && good;
    if (good) curves_.push_back(std::move(curve));
    return good;
}

bool AnimationClip::ReadKey(AssetJsonReader& r, const json& j, const std::string& path, AnimationCurve& curve) {
    if (!r.Object(j, path, {"time", "value"})) return false;
    float time = 0;
    if (!r.Number(j, "time", path, time, true)) return false;
    if (time < 0 || time > length_) {
        r.Error(path + "/time", WithinClip(length_));
        return false;
    }
    // Equal times are refused too: Sample divides by the gap between neighbouring keys, which must
    // not be zero.
    if (!curve.times.empty() && time <= curve.times.back()) {
        r.Error(path + "/time", "keys must come in increasing time");
        return false;
    }
    auto v = j.find("value");
    if (v == j.end()) {
        r.Error(path + "/value", "missing");
        return false;
    }
    std::string vpath = path + "/value";
    Vec4 value(0);
    switch (curve.property) {
        case CurveProperty::Position:
        case CurveProperty::Scale:
            // Fills x, y and z through a pointer to x, which relies on the three floats lying next
            // to each other; w stays 0.
            if (!r.Floats(*v, vpath, &value.x, 3)) return false;
            break;
        case CurveProperty::Rotation: {
            Vec3 euler;
            if (!r.Floats(*v, vpath, &euler.x, 3)) return false;
            // Only the orientation is kept, not the number of degrees: keys at 0 and 270 about one
            // axis blend through 90 degrees the other way.
            value = PackQuat(math::Euler(euler));
            break;
        }
        case CurveProperty::Active:
            // Numbers are refused here, so 0 or 1 in place of false or true is an error.
            if (!v->is_boolean()) {
                r.Error(vpath, "expected true or false, got " + AssetJsonReader::TypeName(*v));
                return false;
            }
            value.x = v->get<bool>() ? 1.f : 0.f;
            break;
        case CurveProperty::Alpha:
            if (!JsonReader::Float(*v, value.x)) {
                r.Error(vpath, "expected a number, got " + AssetJsonReader::TypeName(*v));
                return false;
            }
            break;
        case CurveProperty::Color: {
            Color c;
            if (!r.ColorValue(*v, vpath, c)) return false;
            value = c.ToVec4();
            break;
        }
    }
    curve.AddKey(time, value);
    return true;
}

bool AnimationClip::ReadEvents(AssetJsonReader& r, const json& doc) {
    auto it = doc.find("events");
    if (it == doc.end()) return true;
    if (!r.Array(*it, "/events")) return false;
    for (size_t i = 0; i < it->size(); ++i) {
        std::string path = AssetJsonReader::Join("/events", i);
        const json& j = (*it)[i];
        if (!r.Object(j, path, {"time", "function", "intParameter"})) continue;
        ClipEvent e;
        bool good = r.Number(j, "time", path, e.time, true);
        // The error count tells a malformed number from an absent one, which is allowed, without
        // relying on what Integer returns.
        size_t errorsBefore = r.errorCount();
        r.Integer(j, "intParameter", path, e.intParameter, false);  // optional: absent keeps 0
        good = good && r.errorCount() == errorsBefore;
        if (good && (e.time < 0 || e.time > length_)) {
            r.Error(path + "/time", WithinClip(length_));
            good = false;
        }
        // Read even when the time was bad, so one pass reports both mistakes.
        if (r.String(j, "function", path, e.function, true) && e.function.empty()) {
            r.Error(path + "/function", "must name an operation");
            good = false;
        }
        // A missing function leaves good true, so the test for an empty name is what keeps that
        // event out.
        if (good && !e.function.empty()) events_.push_back(std::move(e));
    }
    // The stable sort keeps events of equal time in file order, which is the order
    // ForEachEventBetween passes them in.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return r.ok();
}

std::shared_ptr<AnimationClip> AssetTraits<AnimationClip>::Load(const std::string& path, ContentErrors& errors) {
    json doc;
    if (!JsonReader::ReadAsset(path, doc, errors)) return nullptr;
    // The display path names the file in errors and also supplies the clip's name when the
    // document has none.
    return AnimationClip::FromJson(doc, AssetDatabase::DisplayPath(path), errors);
}

}  // namespace sf

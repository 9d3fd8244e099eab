/*
 * Turns a JSON sound recipe into mono float samples in two stages. Parsing checks the document
 * strictly and builds a tree of nodes, each an oscillator voice, a set of layers or both; the
 * first problem found throws a ContentFault carrying the file and the path of the offending value.
 * Rendering walks that tree from the leaves up: a node fills its own buffer, adds its layers, then
 * filters and shapes the sum. Rendering repeats few of the range checks, so it relies on a tree
 * that passed parsing. The same recipe and take give the same noise, because seeds are derived
 * from parent to child instead of drawn at random.
 */
#include "platform/audio/AudioRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"

namespace sf {

namespace {

using nlohmann::json;
using Node = AudioRecipe::Node;

// Limits single durations, delays and envelope times as well as the finished sound, since values
// that each pass can still add up to more.
constexpr float kMaxSeconds = 30;
// A sound is a few layers of a second or two (the shipped ones have at most 9 parts
// and 64 notes). Rendering costs every part's length, so a recipe is held to these:
// past them it is refused, not rendered for minutes.
constexpr int kMaxParts = 64;           // the recipe and all its layers, nested ones included
// Counts the notes as written, before "repeat" multiplies them.
constexpr size_t kMaxNotes = 1024;      // in one part
// Separate from kMaxSeconds because layers sounding at the same time add cost without adding
// length.
constexpr float kMaxPartSeconds = 120;  // the lengths of all parts added up

// Where in which file a value sits, for error messages.
struct Where {
    // A reference, so the file name must outlive each Where made from it; the path is a copy that
    // grows with each step down.
    const std::string& file;
    std::string path;

    // Builds a JSON Pointer, in which ~ and / inside a key must be escaped: key "a/b" under
    // "/layers/0" gives "/layers/0/a~1b".
    Where operator/(std::string_view key) const {
        std::string escaped;
        for (char c : key) {
            if (c == '~')
                escaped += "~0";
            else if (c == '/')
                escaped += "~1";
            else
                escaped += c;
        }
        return {file, path + "/" + escaped};
    }
    Where operator/(size_t index) const { return {file, path + "/" + std::to_string(index)}; }

    // Being noreturn lets callers use it as the last statement of a function that returns a value,
    // as ParseWave does.
    [[noreturn]] void Fail(const std::string& problem) const { throw ContentFault({file, path, problem, {}}); }
};

// 20 rather than 20.0, 0.001 rather than 0.0010000000474974513.
std::string Format(double v) {
    std::ostringstream out;
    // A stream's default of six significant digits is what drops the tail of a float widened to
    // double.
    out << v;
    return out.str();
}

std::string Describe(const json& j) { return j.is_number() ? "number" : j.type_name(); }

void ExpectObject(const json& j, const Where& at) {
    if (!j.is_object()) at.Fail("expected an object, got " + Describe(j));
}

// Refuses a misspelt field, which would otherwise be ignored and leave its default in force
// unnoticed.
void CheckKeys(const json& obj, const Where& at, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : obj.items()) {
        bool known = false;
        for (auto a : allowed) known = known || key == a;
        if (!known) (at / key).Fail("unknown field");
    }
}

float NumberValue(const json& v, const Where& at, float lo, float hi) {
    if (!v.is_number()) at.Fail("expected a number, got " + Describe(v));
    double d = v.get<double>();
    // Written as a negated "inside" test so that NaN, which fails both comparisons, is refused
    // too.
    if (!(d >= lo && d <= hi)) at.Fail("must be between " + Format(lo) + " and " + Format(hi) + ", got " + v.dump());
    return float(d);
}

float Number(const json& obj, const char* key, const Where& at, float lo, float hi, float fallback) {
    auto it = obj.find(key);
    // The fallback skips the range check, so a caller can pass 0 as "not given" even where the
    // allowed range starts at 1.
    return it == obj.end() ? fallback : NumberValue(*it, at / key, lo, hi);
}

long long Whole(const json& obj, const char* key, const Where& at, long long lo, long long hi, long long fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    Where here = at / key;
    // Goes by how the number is stored: 3.0 is a floating-point value in JSON and is refused even
    // though it is whole.
    if (!it->is_number_integer()) here.Fail("expected a whole number, got " + it->dump());
    long long v = it->get<long long>();
    if (v < lo || v > hi)
        here.Fail("must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " +
                  std::to_string(v));
    return v;
}

bool Has(const json& obj, const char* key) { return obj.contains(key); }

// "A4" is 440 Hz; sharps (#) and flats (b) shift by a semitone.
float NoteFrequency(const json& name, const Where& at) {
    if (!name.is_string()) at.Fail("expected a note name, got " + Describe(name));
    const std::string s = name.get<std::string>();
    // Indexed by letter minus 'A'. Octaves start at C, so A and B sit at the top of theirs.
    static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    size_t i = 0;
    if (s.empty() || s[0] < 'A' || s[0] > 'G') at.Fail("unknown note \"" + s + "\"");
    int semitone = kSemitone[s[i++] - 'A'];
    // No wrapping is needed at the octave's edge: "Cb4" gives semitone -1 and so MIDI note 59, the
    // same as "B3".
    if (i < s.size() && (s[i] == '#' || s[i] == 'b')) semitone += s[i++] == '#' ? 1 : -1;
    bool negative = i < s.size() && s[i] == '-';
    if (negative) ++i;
    // Exactly one digit must be left, so "A" and "C10" are both refused. The length test comes
    // first and keeps s[i] from being read past the end.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') at.Fail("unknown note \"" + s + "\"");
    int octave = (s[i] - '0') * (negative ? -1 : 1);
    // MIDI numbering, with C-1 at 0. "A4" gives 5 * 12 + 9 = 69, hence 440 Hz; "C4" gives 60, nine
    // semitones lower, about 261.6 Hz.
    int midi = (octave + 1) * 12 + semitone;
    return 440.f * std::pow(2.f, float(midi - 69) / 12.f);
}

std::vector<float> ParsePitch(const json& pitch, const Where& at) {
    // A rest is a note without frequencies: the renderer starts no tone for it but still moves on
    // by its beats.
    if (pitch.is_string() && (pitch == "-" || pitch == "rest")) return {};
    if (!pitch.is_array()) return {NoteFrequency(pitch, at)};
    // An empty list would otherwise be taken for a rest.
    if (pitch.empty()) at.Fail("a chord needs at least one note");
    std::vector<float> chord;
    // Entries go straight to NoteFrequency, so a rest or a nested chord inside a chord is refused.
    for (size_t i = 0; i < pitch.size(); ++i) chord.push_back(NoteFrequency(pitch[i], at / i));
    return chord;
}

AudioRecipe::Note ParseNote(const json& j, const Where& at) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) at.Fail("expected [pitch, beats] or [pitch, beats, volume]");
    AudioRecipe::Note note;
    note.frequencies = ParsePitch(j[0], at / 0);
    note.beats = NumberValue(j[1], at / 1, 0.001f, 64);
    if (j.size() == 3) note.volume = NumberValue(j[2], at / 2, 0, 4);
    return note;
}

AudioRecipe::Wave ParseWave(const json& j, const Where& at) {
    if (!j.is_string()) at.Fail("expected a string, got " + Describe(j));
    static const std::pair<const char*, AudioRecipe::Wave> kWaves[] = {{"tone", AudioRecipe::Wave::Tone},
                                                                       {"square", AudioRecipe::Wave::Square},
                                                                       {"saw", AudioRecipe::Wave::Saw},
                                                                       {"triangle", AudioRecipe::Wave::Triangle},
                                                                       {"noise", AudioRecipe::Wave::Noise}};
    for (auto [name, wave] : kWaves)
        if (j == name) return wave;
    at.Fail("unknown value " + j.dump() + " (expected tone, square, saw, triangle or noise)");
}

AudioRecipe::Envelope ParseEnvelope(const json& j, const Where& at) {
    ExpectObject(j, at);
    CheckKeys(j, at, {"attack", "decay", "sustain", "release", "curve"});
    // Starts from the type's defaults, which stay for fields left out. The times are not compared
    // with the sound's duration; EnvelopeAt copes with stages that overlap or do not fit.
    AudioRecipe::Envelope e;
    e.attack = Number(j, "attack", at, 0, kMaxSeconds, e.attack);
    e.decay = Number(j, "decay", at, 0, kMaxSeconds, e.decay);
    e.sustain = Number(j, "sustain", at, 0, 1, e.sustain);
    e.release = Number(j, "release", at, 0, kMaxSeconds, e.release);
    e.curve = Number(j, "curve", at, 0.1f, 10, e.curve);
    return e;
}

AudioRecipe::Sweep ParseSweep(const json& j, const Where& at, bool withNotes) {
    ExpectObject(j, at);
    CheckKeys(j, at, {"to", "ratio", "curve"});
    AudioRecipe::Sweep s;
    s.on = true;
    // The two flags are equal when both fields are present or both are missing, so one test
    // catches either mistake.
    if (Has(j, "to") == Has(j, "ratio")) at.Fail("needs exactly one of \"to\" and \"ratio\"");
    if (withNotes && Has(j, "to")) (at / "to").Fail("not allowed with \"notes\" (use \"ratio\")");
    s.byRatio = Has(j, "ratio");
    // A ratio of 2 ends an octave higher. 24000 is half of the highest sample rate a recipe may
    // ask for; CheckPitchRange later applies the limit of the actual rate.
    s.value = s.byRatio ? Number(j, "ratio", at, 0.01f, 100, 1) : Number(j, "to", at, 1, 24000, 1);
    if (auto it = j.find("curve"); it != j.end()) {
        if (*it == "exponential")
            s.exponential = true;
        else if (*it == "linear")
            s.exponential = false;
        else
            (at / "curve").Fail("unknown value " + it->dump() + " (expected exponential or linear)");
    }
    return s;
}

AudioRecipe::Vibrato ParseVibrato(const json& j, const Where& at) {
    ExpectObject(j, at);
    CheckKeys(j, at, {"rate", "depth"});
    for (const char* key : {"rate", "depth"})
        if (!Has(j, key)) at.Fail(std::string("needs \"") + key + "\"");
    // The depth is in semitones each way, so 12 swings between half and double the pitch.
    return {Number(j, "rate", at, 0.1f, 50, 0), Number(j, "depth", at, 0, 12, 0)};
}

AudioRecipe::Filter ParseFilter(const json& j, const Where& at, int sampleRate) {
    ExpectObject(j, at);
    CheckKeys(j, at, {"lowpass", "lowpassTo", "highpass", "poles"});
    const float nyquist = float(sampleRate) / 2;
    AudioRecipe::Filter f;
    // A cutoff of 0 means that filter is off. A given value starts at 1, so the two cannot be
    // confused.
    f.lowpass = Number(j, "lowpass", at, 1, nyquist, 0);
    f.lowpassTo = Number(j, "lowpassTo", at, 1, nyquist, 0);
    f.highpass = Number(j, "highpass", at, 1, nyquist, 0);
    // The number of times the one-pole filter is run over the buffer; more passes cut more
    // steeply.
    f.poles = int(Whole(j, "poles", at, 1, 4, 1));
    if (Has(j, "lowpassTo") && !Has(j, "lowpass")) (at / "lowpassTo").Fail("needs \"lowpass\"");
    if (!Has(j, "lowpass") && !Has(j, "highpass")) at.Fail("needs \"lowpass\" or \"highpass\"");
    return f;
}

// Parses one recipe by recursion. Use a new instance for each recipe, since the part count runs on
// through all nested layers.
class NodeParser {
public:
    NodeParser(const std::string& file, int sampleRate) : file(file), sampleRate(sampleRate) {}

    Node Parse(const json& j, const Where& at, bool isRoot, uint32_t inheritedSeed) {
        ExpectObject(j, at);
        // Counted before any child is parsed, so the limit also bounds how deep the recursion can
        // go.
        if (++parts > kMaxParts) at.Fail("more than " + std::to_string(kMaxParts) + " layers in one sound");
        CheckKeys(j, at,
                  {"synth", "frequency", "duration", "notes", "tempo", "repeat", "volume", "delay", "envelope", "sweep",
                   "vibrato", "filter", "duty", "drive", "seed", "layers", "sampleRate", "variation"});
        if (!isRoot && Has(j, "sampleRate")) (at / "sampleRate").Fail("only allowed at the top level");
        if (!isRoot && Has(j, "variation")) (at / "variation").Fail("only allowed at the top level");
        Node n;
        // Must be set before ParseLayers, which derives the seeds of the layers from it.
        n.seed = uint32_t(Whole(j, "seed", at, 0, 0xffffffffLL, inheritedSeed));
        n.volume = Number(j, "volume", at, 0, 4, 1);
        n.delay = Number(j, "delay", at, 0, kMaxSeconds, 0);
        n.drive = Number(j, "drive", at, 0, 20, 0);
        if (Has(j, "filter")) n.filter = ParseFilter(j["filter"], at / "filter", sampleRate);
        if (!Has(j, "synth") && !Has(j, "layers")) at.Fail("needs \"synth\" or \"layers\"");
        // With "synth" missing, voice fields would have no effect, so they are refused. CheckKeys
        // cannot do this, as one list of names serves both kinds of node.
        if (Has(j, "synth"))
            ParseVoice(j, at, n);
        else
            RejectVoiceFields(j, at);
        if (Has(j, "layers")) ParseLayers(j["layers"], at / "layers", n);
        return n;
    }

private:
    void RejectVoiceFields(const json& j, const Where& at) {
        for (const char* key :
             {"frequency", "duration", "notes", "tempo", "repeat", "envelope", "sweep", "vibrato", "duty"})
            if (Has(j, key)) (at / key).Fail("needs \"synth\"");
    }

    void ParseVoice(const json& j, const Where& at, Node& n) {
        n.wave = ParseWave(j["synth"], at / "synth");
        const bool withNotes = Has(j, "notes");
        // Equal flags mean both lengths were given or neither, and withNotes then tells which of
        // the two it was.
        if (withNotes == Has(j, "duration"))
            at.Fail(withNotes ? "\"duration\" is not allowed with \"notes\"" : "needs \"duration\" or \"notes\"");
        if (withNotes)
            ParseNotes(j, at, n);
        else
            ParseTone(j, at, n);
        if (Has(j, "envelope")) n.envelope = ParseEnvelope(j["envelope"], at / "envelope");
        if (Has(j, "sweep")) n.sweep = ParseSweep(j["sweep"], at / "sweep", withNotes);
        if (Has(j, "vibrato")) n.vibrato = ParseVibrato(j["vibrato"], at / "vibrato");
        // Noise may leave out its frequency, which stays 0 and gives a sweep to a fixed pitch no
        // starting point. A ratio is accepted there, and 0 times it stays 0.
        if (n.sweep.on && !n.sweep.byRatio && n.frequency == 0)
            (at / "sweep" / "to").Fail("needs \"frequency\" to sweep from");
        if (Has(j, "duty") && n.wave != AudioRecipe::Wave::Square) (at / "duty").Fail("only for \"square\"");
        n.duty = Number(j, "duty", at, 0.01f, 0.99f, 0.5f);
        // Comes last because it needs the pitches and the sweep together.
        CheckPitchRange(n, at);
    }

    void ParseTone(const json& j, const Where& at, Node& n) {
        for (const char* key : {"tempo", "repeat"})
            if (Has(j, key)) (at / key).Fail("only allowed with \"notes\"");
        n.duration = Number(j, "duration", at, 0.001f, kMaxSeconds, 0);
        // Noise without a frequency draws a fresh value for each sample, so there it is optional.
        const bool needsPitch = n.wave != AudioRecipe::Wave::Noise;
        if (needsPitch && !Has(j, "frequency")) at.Fail("needs \"frequency\"");
        n.frequency = Number(j, "frequency", at, 1, float(sampleRate) / 2, 0);
    }

    void ParseNotes(const json& j, const Where& at, Node& n) {
        if (Has(j, "frequency")) (at / "frequency").Fail("not allowed with \"notes\" (each note sets the pitch)");
        const json& list = j["notes"];
        Where here = at / "notes";
        if (!list.is_array() || list.empty()) here.Fail("expected a list of notes");
        // Checked before the loop, so an oversized list is refused without parsing its notes.
        if (list.size() > kMaxNotes) here.Fail("more than " + std::to_string(kMaxNotes) + " notes");
        for (size_t i = 0; i < list.size(); ++i) n.notes.push_back(ParseNote(list[i], here / i));
        n.tempo = Number(j, "tempo", at, 20, 1000, 120);
        n.repeat = int(Whole(j, "repeat", at, 1, 64, 1));
    }

    // Pitches above half the sample rate cannot be represented and fold back as noise.
    void CheckPitchRange(const Node& n, const Where& at) {
        const float nyquist = float(sampleRate) / 2;
        // A falling sweep is highest at its start, which is why the tests below use at least 1. At
        // 44100 Hz, 15000 Hz with ratio 2 would reach 30000, above the limit of 22050.
        float ratio = n.sweep.on && n.sweep.byRatio ? n.sweep.value : 1;
        if (n.sweep.on && !n.sweep.byRatio && n.sweep.value > nyquist)
            (at / "sweep" / "to").Fail("above half the sample rate (" + Format(nyquist) + " Hz)");
        for (size_t i = 0; i < n.notes.size(); ++i)
            for (float f : n.notes[i].frequencies)
                if (f * std::max(ratio, 1.f) > nyquist) (at / "notes" / i).Fail("pitch above half the sample rate");
        // ParseTone already held the frequency itself to this limit, so a failure here comes from
        // the ratio.
        if (n.frequency * std::max(ratio, 1.f) > nyquist)
            (at / "sweep" / "ratio").Fail("sweeps above half the sample rate");
    }

    void ParseLayers(const json& list, const Where& at, Node& n) {
        if (!list.is_array() || list.empty()) at.Fail("expected a list of recipes");
        for (size_t i = 0; i < list.size(); ++i) {
            // Each layer gets its own noise unless told otherwise, so two noise layers
            // never cancel or double each other.
            uint32_t derived = n.seed * 2654435761u + uint32_t(i + 1) * 40503u;
            // A parent seed of 1 hands 2654476264 to the first layer and 2654516767 to the second.
            // Larger products wrap, which is well defined for unsigned numbers. A layer's own
            // "seed" replaces this and so also changes what its nested layers inherit.
            n.layers.push_back(Parse(list[i], at / i, false, derived));
        }
    }

    const std::string& file;
    int sampleRate;
    int parts = 0;  // nodes parsed so far in this recipe
};

// Seconds from the node's start to the end of its longest part. Its own delay is left out; whoever
// places the node adds it.
float SpanOf(const Node& n) {
    float own = n.duration;
    if (!n.notes.empty()) {
        float beats = 0;
        for (const auto& note : n.notes) beats += note.beats;
        // Eight beats at tempo 120, repeated twice, last 8 * 60 / 120 * 2 = 8 seconds.
        own = beats * 60.f / n.tempo * float(n.repeat);
    }
    for (const auto& layer : n.layers) own = std::max(own, layer.delay + SpanOf(layer));
    return own;
}

// What rendering a recipe costs: the length of every part, layers included.
float PartSeconds(const Node& n) {
    // Each node renders into a buffer as long as its span, so nested time counts again at each
    // level: a 1 s node with two 1 s layers costs 3 s.
    float total = SpanOf(n);
    for (const auto& layer : n.layers) total += PartSeconds(layer);
    return total;
}

}  // namespace

AudioRecipe AudioRecipe::Parse(const std::string& file, const nlohmann::json& doc) {
    // An empty path points at the whole document.
    Where top{file, ""};
    ExpectObject(doc, top);
    AudioRecipe recipe;
    // Read ahead of the nodes, because their frequency limits depend on it.
    recipe.sampleRate = int(Whole(doc, "sampleRate", top, 8000, 48000, 44100));
    // The root starts from seed 1 unless the recipe names one, so unseeded recipes also sound the
    // same each time.
    recipe.root = NodeParser(file, recipe.sampleRate).Parse(doc, top, true, 1);
    if (Has(doc, "variation")) {
        const json& v = doc["variation"];
        Where at = top / "variation";
        ExpectObject(v, at);
        CheckKeys(v, at, {"takes", "pitch", "layers"});
        recipe.vary.takes = int(Whole(v, "takes", at, 1, 8, 1));
        recipe.vary.pitch = Number(v, "pitch", at, 0, 12, 0);
        recipe.vary.layers = Number(v, "layers", at, 0, 1, 0);
    }
    // Can be measured only now, when the delays, tempos and layers of the whole tree are known.
    float length = recipe.Length();
    if (length > kMaxSeconds) top.Fail("too long: " + Format(length) + " s (at most " + Format(kMaxSeconds) + " s)");
    if (float parts = PartSeconds(recipe.root); parts > kMaxPartSeconds)
        top.Fail("its layers last " + Format(parts) + " s added up (at most " + Format(kMaxPartSeconds) + " s)");
    return recipe;
}

float AudioRecipe::Length() const { return root.delay + SpanOf(root); }

// [SECTION] Rendering

namespace {

using Wave = AudioRecipe::Wave;

// Seeded noise that is the same on every machine, unlike the standard distributions.
class NoiseSource {
public:
    // Xorshift would stay at zero forever from a zero state. That cannot happen here: the shifted
    // seed reaches no higher than bit 48, and the constant has bits set above it. The four
    // discarded steps spread the seed's bits before a value is used.
    explicit NoiseSource(uint32_t seed) : state(0x9E3779B97F4A7C15ull ^ (uint64_t(seed) << 17) ^ seed) {
        for (int i = 0; i < 4; ++i) Next();
    }
    // Uniform in [-1, 1).
    float Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        uint32_t bits = uint32_t((state * 0x2545F4914F6CDD1Dull) >> 40);  // 24 bits
        // A float holds 24 bits exactly, so the range runs from -1 to just below 1 and rounding
        // never reaches 1.
        return float(bits) * (2.f / 16777216.f) - 1.f;
    }

private:
    uint64_t state;
};

// Removes most of the aliasing from the jumps of square and saw waves.
float PolyBlep(double t, double dt) {
    // t is the phase since the jump and dt the phase step per sample. Only the sample on either
    // side of a jump is corrected: the result is -1 right at the jump, fades to 0 one step later,
    // and rises towards 1 just before the next. With dt 0 neither branch is taken, so nothing
    // divides by zero.
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1);
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return float(t * t + t + t + 1);
    }
    return 0;
}

// Keeps the phase between samples, so a pitch that changes from one call to the next bends the
// wave without a click.
class Oscillator {
public:
    Oscillator(Wave wave, float duty, uint32_t seed) : wave(wave), duty(duty), noise(seed) {
        from = noise.Next();
        to = noise.Next();
    }

    // One sample at `hz`; for noise, 0 Hz means a new value every sample.
    float Next(double hz, double sampleRate) {
        const double dt = hz / sampleRate;
        float v = Sample(dt);
        phase += dt;
        // Noise keeps its whole turns, because Noise() counts them to know when to draw the next
        // value.
        if (wave != Wave::Noise) phase -= std::floor(phase);
        return v;
    }

private:
    float Sample(double dt) {
        switch (wave) {
            case Wave::Tone: return float(std::sin(2 * std::numbers::pi * phase));
            case Wave::Square: return Square(dt);
            // At phase 0 the plain saw is -1 and the correction adds 1, placing that sample at 0,
            // halfway through the jump.
            case Wave::Saw: return float(2 * phase - 1) - PolyBlep(phase, dt);
            // Goes from -1 at phase 0 up to 1 at 0.5 and back. It has corners but no jumps, so it
            // takes no PolyBlep.
            case Wave::Triangle: return float(1 - 4 * std::abs(phase - 0.5));
            case Wave::Noise: return Noise(dt);
            case Wave::None: break;
        }
        return 0;
    }

    // Centred on zero (a narrow pulse would otherwise carry a constant offset) and
    // scaled back to a peak of 1.
    float Square(double dt) const {
        float v = phase < duty ? 1.f : -1.f;
        double fall = phase - duty;
        // The average of the raw pulse. With duty 0.25 it is -0.5: the levels become 1.5 and -0.5,
        // then 1 and -1/3 after scaling, which average to zero over a cycle.
        float offset = 2 * duty - 1;
        // The upward jump is at phase 0 and the downward one at duty, hence the opposite signs.
        // Taking off the floor wraps the distance from the fall into 0 to 1.
        v += PolyBlep(phase, dt) - PolyBlep(fall - std::floor(fall), dt) - offset;
        return v / (1 + std::abs(offset));
    }

    // Values drawn `hz` times a second with straight lines between them.
    float Noise(double dt) {
        if (dt <= 0) return noise.Next();
        while (phase >= 1) {
            phase -= 1;
            from = to;
            to = noise.Next();
        }
        return from + (to - from) * float(phase);
    }

    Wave wave;
    float duty;
    NoiseSource noise;
    double phase = 0;
    float from = 0, to = 0;
};

// The clamp keeps a slightly negative fraction away from pow, which would return NaN for a
// fractional exponent. A curve of 2 turns one half into 0.25.
float Curve(float fraction, float curve) { return std::pow(std::clamp(fraction, 0.f, 1.f), curve); }

// Attack, decay to the sustain level, then the release fades the last seconds out.
float EnvelopeAt(const AudioRecipe::Envelope& e, float t, float duration) {
    float level = e.sustain;
    // An attack or decay of 0 never enters its branch, so neither division can be by zero.
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = e.sustain + (1 - e.sustain) * Curve(1 - (t - e.attack) / e.decay, e.curve);
    // Counted back from the end and multiplied onto the attack or decay, so the level does not
    // jump where it begins. A release longer than the sound starts partway down: 2 s on a 1 s
    // sound begins at one half for curve 1.
    float releaseStart = duration - e.release;
    if (e.release > 0 && t > releaseStart) level *= Curve((duration - t) / e.release, e.curve);
    return level;
}

double SweepAt(const AudioRecipe::Sweep& s, double hz, double fraction) {
    if (!s.on) return hz;
    double target = s.byRatio ? hz * s.value : s.value;
    // The exponential path needs a positive start. Halfway from 200 to 800 Hz it gives 400, where
    // the linear one gives 500.
    if (!s.exponential || hz <= 0) return hz + (target - hz) * fraction;
    return hz * std::pow(target / hz, fraction);
}

double Wobble(const AudioRecipe::Vibrato& v, double t) {
    if (v.depth <= 0) return 1;
    return std::exp2(v.depth * std::sin(2 * std::numbers::pi * v.rate * t) / 12);
}

// Shared by all placement in the renderer, so a note's end and the next one's start round to the
// same sample.
size_t SampleAt(double seconds, int sampleRate) { return size_t(std::llround(seconds * sampleRate)); }

class Renderer {
public:
    explicit Renderer(int sampleRate) : rate(sampleRate) {}

    // Returns the node without its delay, which the caller applies. The layers go in before Filter
    // and Shape, so a parent's filter, drive and volume act on the mix of its voice and layers.
    std::vector<float> Node(const AudioRecipe::Node& n) {
        std::vector<float> out(SampleAt(SpanOf(n), rate), 0.f);
        if (n.wave != Wave::None) Voice(n, out);
        for (const auto& layer : n.layers) MixAt(Node(layer), SampleAt(layer.delay, rate), out);
        Filter(n.filter, out);
        Shape(n, out);
        return out;
    }

private:
    void Voice(const AudioRecipe::Node& n, std::vector<float>& out) {
        if (n.notes.empty()) {
            Oscillator osc(n.wave, n.duty, n.seed);
            Tone(n, osc, n.frequency, 1, 0, out.size(), out);
            return;
        }
        // The time runs on in seconds and is rounded afresh for each note, so rounding errors do
        // not build up over a long tune.
        double t = 0;
        uint32_t count = 0;
        for (int r = 0; r < n.repeat; ++r)
            for (const auto& note : n.notes) {
                double end = t + note.beats * 60.0 / n.tempo;
                size_t from = SampleAt(t, rate), to = SampleAt(end, rate);
                for (float hz : note.frequencies) {
                    // The count covers chord notes and repeats, so each tone has its own noise
                    // seed. A new oscillator also starts each tone at phase 0.
                    Oscillator osc(n.wave, n.duty, n.seed + 7919u * ++count);
                    // SpanOf adds up the beats in float and this loop in double, so the last note
                    // can round to a sample beyond the buffer; the cap prevents that.
                    Tone(n, osc, hz, note.volume, from, std::min(to, out.size()), out);
                }
                t = end;
            }
    }

    void Tone(const AudioRecipe::Node& n, Oscillator& osc, double hz, float gain, size_t from, size_t to,
              std::vector<float>& out) {
        // A note too short to cover a sample is skipped, which also keeps duration from being 0 in
        // the divisions below.
        if (to <= from) return;
        const float duration = float(to - from) / float(rate);
        for (size_t i = from; i < to; ++i) {
            float t = float(i - from) / float(rate);
            double pitch = SweepAt(n.sweep, hz, t / duration) * Wobble(n.vibrato, t);
            out[i] += osc.Next(pitch, rate) * EnvelopeAt(n.envelope, t, duration) * gain;
        }
    }

    static void MixAt(const std::vector<float>& in, size_t offset, std::vector<float>& out) {
        // Delay and length are rounded separately and can overrun: 1.5 samples of each round to 2
        // + 2, while their sum rounds to 3. The excess is dropped.
        for (size_t i = 0; i < in.size() && offset + i < out.size(); ++i) out[offset + i] += in[i];
    }

    void Filter(const AudioRecipe::Filter& f, std::vector<float>& buf) const {
        for (int p = 0; p < f.poles && f.lowpass > 0; ++p) Lowpass(f, buf);
        for (int p = 0; p < f.poles && f.highpass > 0; ++p) Highpass(f.highpass, buf);
    }

    // The share of the gap to the input that a one-pole filter closes in each sample: 0 at 0 Hz,
    // about 0.96 at half the sample rate.
    double Coefficient(double hz) const { return 1 - std::exp(-2 * std::numbers::pi * hz / rate); }

    void Lowpass(const AudioRecipe::Filter& f, std::vector<float>& buf) const {
        // The factor that brings the cutoff to lowpassTo on the last sample. From 8000 to 500 Hz
        // over 5 samples it is 0.5: 8000, 4000, 2000, 1000, 500. A single sample has no steps to
        // divide by, so it stays at 1.
        const double step = f.lowpassTo > 0 && buf.size() > 1
                                ? std::pow(double(f.lowpassTo) / f.lowpass, 1.0 / double(buf.size() - 1))
                                : 1;
        double hz = f.lowpass, y = 0;
        for (float& x : buf) {
            y += Coefficient(std::min(hz, rate / 2.0)) * (x - y);
            x = float(y);
            hz *= step;
        }
    }

    void Highpass(float hz, std::vector<float>& buf) const {
        const double a = Coefficient(hz);
        double low = 0;
        for (float& x : buf) {
            low += a * (x - low);
            // What remains once the smoothed signal is taken away is the high part.
            x = float(x - low);
        }
    }

    static void Shape(const AudioRecipe::Node& n, std::vector<float>& buf) {
        // Makes an input of 1 come out as 1 whatever the drive, while quieter samples are lifted:
        // with drive 2, 0.5 becomes about 0.79. Volume is applied afterwards, so it does not alter
        // the distortion.
        const float norm = n.drive > 0 ? 1.f / std::tanh(n.drive) : 1.f;
        for (float& x : buf) {
            if (n.drive > 0) x = std::tanh(n.drive * x) * norm;
            x *= n.volume;
        }
    }

    int rate;
};

}  // namespace

// Every node draws new noise; each top layer loses a share of its volume picked by a
// hash of the take and its index, so takes differ in balance as well as in grain.
AudioRecipe::Node AudioRecipe::Varied(const Node& node, int take, float layerLoss) {
    Node n = node;
    // Takes itself as a parameter because a lambda stored in auto cannot name itself to recurse.
    auto reseed = [take](Node& x, auto& self) -> void {
        x.seed = x.seed * 2654435761u + uint32_t(take) * 97u + 13u;
        for (Node& layer : x.layers) self(layer, self);
    };
    reseed(n, reseed);
    // Changes the balance of the direct layers alone; deeper ones keep their volumes relative to
    // their parent.
    for (size_t i = 0; i < n.layers.size(); ++i) {
        uint32_t h = (uint32_t(take) * 73856093u) ^ (uint32_t(i + 1) * 19349663u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        // The share is at most 0.999, so a layer is never silenced completely. With layerLoss 0.5
        // and a remainder of 400, the volume is multiplied by 0.8.
        n.layers[i].volume *= 1.f - layerLoss * float(h % 1000u) / 1000.f;
    }
    return n;
}

std::vector<float> AudioRecipe::Render(int take) const {
    std::vector<float> out(SampleAt(Length(), sampleRate), 0.f);
    // Take 0 is the recipe exactly as written; other takes render a varied copy and leave root
    // untouched.
    std::vector<float> body = Renderer(sampleRate).Node(take == 0 ? root : Varied(root, take, vary.layers));
    const size_t offset = SampleAt(root.delay, sampleRate);
    // Clamping waits until here, so layers may exceed 1 while being mixed and a parent's volume
    // can still bring them down. The samples before the offset stay silent.
    for (size_t i = 0; i < body.size() && offset + i < out.size(); ++i)
        out[offset + i] = std::clamp(body[i], -1.f, 1.f);
    return out;
}

}  // namespace sf

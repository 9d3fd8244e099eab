// Sound recipes: lengths, levels, pitch, determinism, and errors that name the place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Errors.h"
#include "platform/audio/AudioClip.h"

namespace sf {
namespace {

// Each expected error below starts with this name, then ": " and the path of the mistake inside
// the recipe.
const std::string kFile = "assets/sounds/shot.json";

AudioClip Make(const std::string& recipe) { return AudioClip::FromRecipeText(kFile, recipe); }

// Upward zero crossings per second: the pitch of a plain tone.
double CrossingsPerSecond(const AudioClip& c, size_t from, size_t to) {
    // Counts the steps from a negative sample to one at or above zero, so a sample of exactly zero
    // is counted once. The loop starts at from + 1 because it looks back one sample; to is
    // exclusive and must lie above from and within the clip. A tone that starts at zero gets no
    // crossing for its first cycle, one reason the callers allow a few Hz.
    int crossings = 0;
    const auto& s = c.Samples();
    for (size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return crossings * double(c.SampleRate()) / double(to - from);
}

// One recipe with the length it must render to, delays and repeats included, and the peak as a
// fraction of full scale.
struct LengthCase {
    const char* recipe;
    float seconds;
    float peak;  // < 0: not checked
};

TEST(AudioRecipe, LengthAndPeakFollowTheRecipe) {
    // A layered sound lasts until its latest layer ends: max(0.2, 0.5 + 0.3) = 0.8 s. Those two
    // layers don't overlap, so the peak stays at the outer volume of 0.5. Note lengths are in
    // beats: at tempo 120 a beat is 0.5 s, so 1 + 0.5 beats last 0.75 s, and repeat 2 means two
    // passes in total, 1.5 s.
    const LengthCase cases[] = {
        {R"({"synth": "tone", "frequency": 440, "duration": 0.5, "volume": 0.5})", 0.5f, 0.5f},
        {R"({"synth": "tone", "frequency": 440, "duration": 0.25, "delay": 0.25})", 0.5f, 1.f},
        {R"({"volume": 0.5, "layers": [{"synth": "tone", "frequency": 300, "duration": 0.2},
             {"synth": "tone", "frequency": 300, "duration": 0.3, "delay": 0.5}]})",
         0.8f, 0.5f},
        {R"({"synth": "triangle", "tempo": 120, "repeat": 2, "notes": [["C4", 1], ["-", 0.5]]})", 1.5f, -1},
        {R"({"synth": "square", "tempo": 60, "notes": [[["C4", "E4", "G4"], 0.4]], "volume": 0.2})", 0.4f, -1},
        {R"({"sampleRate": 22050, "synth": "noise", "duration": 1})", 1.f, -1},
    };
    for (const auto& c : cases) {
        AudioClip clip = Make(c.recipe);
        // One sample of slack, for lengths that are rounded to whole samples.
        EXPECT_NEAR(clip.Length(), c.seconds, 1.f / float(clip.SampleRate())) << c.recipe;
        if (c.peak >= 0) {
            EXPECT_NEAR(clip.Peak(), c.peak, 0.01f) << c.recipe;
        }
        // A silent clip of the right length would pass the length check, and the cases without a
        // peak have no other check on their level.
        EXPECT_GT(clip.Rms(), 0.01f) << c.recipe;
    }
    EXPECT_EQ(Make(R"({"sampleRate": 22050, "synth": "noise", "duration": 1})").SampleRate(), 22050);
}

TEST(AudioRecipe, SameRecipeGivesSameSamplesAndSeedChangesNoise) {
    const char* recipe = R"({"layers": [
        {"synth": "noise", "duration": 0.3, "filter": {"lowpass": 3000, "lowpassTo": 300}},
        {"synth": "noise", "frequency": 500, "duration": 0.3, "drive": 2},
        {"synth": "saw", "frequency": 200, "duration": 0.3, "sweep": {"to": 80}}]})";
    // Compared sample for sample, without tolerance: any state carried from one render to the
    // next, such as a running noise generator, would show here.
    EXPECT_EQ(Make(recipe).Samples(), Make(recipe).Samples());
    // The recipe is left open after "seed": so that each use below adds its own number and the
    // closing brace.
    const std::string white = R"({"synth": "noise", "duration": 0.1, "seed": )";
    EXPECT_NE(Make(white + "1}").Samples(), Make(white + "2}").Samples());
    // Two noise layers without seeds must not be the same noise (they would sum to a
    // louder copy of one instead of a denser sound).
    const std::string layer = R"({"synth": "noise", "duration": 0.2, "volume": 0.25})";
    // The low volume leaves room for the sum of both layers, so full scale can't flatten a doubled
    // copy and bring its level under the limit.
    AudioClip a = Make(R"({"layers": [)" + layer + "]}");
    AudioClip b = Make(R"({"layers": [)" + layer + ", " + layer + "]}");
    EXPECT_LT(b.Rms(), 1.6f * a.Rms()) << "uncorrelated noise adds as sqrt(2), a copy as 2";
}

TEST(AudioRecipe, PitchComesFromFrequencyNotesAndSweep) {
    // At tempo 60 one beat lasts one second, so the count of crossings over the whole clip is
    // directly the frequency in Hz.
    AudioClip a4 = Make(R"({"synth": "tone", "tempo": 60, "notes": [["A4", 1]]})");
    EXPECT_NEAR(CrossingsPerSecond(a4, 0, a4.Samples().size()), 440, 3);
    AudioClip c5 = Make(R"({"synth": "saw", "frequency": 523.25, "duration": 1})");
    EXPECT_NEAR(CrossingsPerSecond(c5, 0, c5.Samples().size()), 523, 3);
    AudioClip sweep = Make(R"({"synth": "tone", "frequency": 800, "duration": 1, "sweep": {"to": 200}})");
    const size_t n = sweep.Samples().size();
    // The pitch moves within each window, so the limits sit a little inside the end points: 700
    // for a start at 800, 230 for an end at 200. A window of a tenth of a second is also coarse,
    // as one crossing there counts for 10 per second.
    EXPECT_GT(CrossingsPerSecond(sweep, 0, n / 10), 700);
    EXPECT_LT(CrossingsPerSecond(sweep, n - n / 10, n), 230);
}

TEST(AudioRecipe, EnvelopeShapesTheStartAndTheEnd) {
    // The stages lie inside the one-second duration: attack until 0.2 s, decay until 0.4 s,
    // sustain at 0.5 until 0.7 s, release until 1 s. With straight ramps the level at 0.05 s is
    // 0.25, and at 0.98 s it is 0.5 * 0.02 / 0.3, about 0.03, which is where the limits below come
    // from.
    AudioClip clip = Make(R"({"synth": "tone", "frequency": 1000, "duration": 1,
        "envelope": {"attack": 0.2, "decay": 0.2, "sustain": 0.5, "release": 0.3}})");
    // Turns times into indices at 44100 samples per second, the rate of a recipe that gives none.
    // There is no bounds check, so to must not exceed the clip's length. At 1000 Hz even the
    // shortest window, 20 ms, spans 20 cycles and so contains crests that show the envelope's
    // level.
    auto peakOf = [&](float from, float to) {
        int peak = 0;
        for (size_t i = size_t(from * 44100); i < size_t(to * 44100); ++i)
            peak = std::max(peak, std::abs(int(clip.Samples()[i])));
        return float(peak) / 32767.f;
    };
    EXPECT_LT(peakOf(0, 0.05f), 0.3f);
    EXPECT_NEAR(peakOf(0.19f, 0.21f), 1.f, 0.05f);
    EXPECT_NEAR(peakOf(0.45f, 0.65f), 0.5f, 0.03f);
    EXPECT_LT(peakOf(0.98f, 1.f), 0.05f);
}

TEST(AudioRecipe, FiltersAndPulsesBehave) {
    AudioClip white = Make(R"({"synth": "noise", "duration": 0.5})");
    AudioClip dark = Make(R"({"synth": "noise", "duration": 0.5, "filter": {"lowpass": 300, "poles": 2}})");
    EXPECT_LT(dark.Rms(), 0.3f * white.Rms());
    AudioClip hum = Make(R"({"synth": "tone", "frequency": 50, "duration": 0.5, "filter": {"highpass": 2000}})");
    // Unfiltered, a full-volume sine has an RMS of about 0.71; a tone at 50 Hz lies far below the
    // 2000 Hz cutoff and must all but vanish.
    EXPECT_LT(hum.Rms(), 0.05f);
    // A narrow pulse is centred: no constant offset that would thump at start and end.
    AudioClip pulse = Make(R"({"synth": "square", "frequency": 200, "duration": 0.5, "duty": 0.2})");
    // A pulse of +1 for 20% of the period and -1 for the rest would average 0.2 - 0.8 = -0.6. The
    // half second holds 100 whole periods at 200 Hz, so no cut-off period shifts the mean.
    double sum = 0;
    for (int16_t s : pulse.Samples()) sum += s / 32767.0;
    EXPECT_NEAR(sum / double(pulse.Samples().size()), 0, 0.01);
}

struct ErrorCase {
    const char* recipe;
    const char* error;  // what follows "<file>: "
};

TEST(AudioRecipe, MistakesNameTheFileAndThePath) {
    // Paths count from zero: /notes/1/0 is the pitch of the second note, /notes/0/1 the length of
    // the first. Only the start of the message is compared, so an entry may stop early, as "must
    // be between" does. The 40 s case passes the limit on each layer's duration and fails on the
    // sum of delay and duration, 20 + 20.
    const ErrorCase cases[] = {
        {R"({"synth": "tone", "frequency": 440, "duration": 0.3, "envelope": {"atack": 0.01}})",
         "/envelope/atack: unknown field"},
        {R"({"synth": "sine", "frequency": 440, "duration": 0.3})", "/synth: unknown value \"sine\""},
        {R"({"synth": "tone", "frequency": "high", "duration": 1})", "/frequency: expected a number, got string"},
        {R"({"synth": "tone", "frequency": 440, "duration": 100})", "/duration: must be between 0.001 and 30, got 100"},
        {R"({"layers": [{"synth": "tone", "frequency": 440}]})", "/layers/0: needs \"duration\" or \"notes\""},
        {R"({"synth": "square", "notes": [["C4", 1], ["H4", 1]]})", "/notes/1/0: unknown note \"H4\""},
        {R"({"synth": "square", "notes": [["C4", 0]]})", "/notes/0/1: must be between"},
        {R"({"synth": "square", "notes": [["C4", 1]], "sweep": {"to": 100}})", "/sweep/to: not allowed with \"notes\""},
        {R"({"volume": 1})", "/: needs \"synth\" or \"layers\""},
        {R"({"layers": [{"synth": "noise", "duration": 1, "sampleRate": 8000}]})",
         "/layers/0/sampleRate: only allowed at the top level"},
        {R"({"synth": "noise", "duration": 1, "seed": 1.5})", "/seed: expected a whole number"},
        {R"({"synth": "tone", "duration": 1, "frequency": 30000})", "/frequency: must be between 1 and 22050"},
        {R"({"layers": [{"synth": "tone", "frequency": 1, "duration": 20}, {"synth": "tone",
             "frequency": 1, "duration": 20, "delay": 20}]})",
         "/: too long: 40 s"},
        {R"({"synth": "tone", "frequency": 440, "duration": 1, "duty": 0.3})", "/duty: only for \"square\""},
        {R"([1, 2])", "/: expected an object, got array"},
        {"{\n  \"synth\": ,\n}", "/synth: invalid JSON: parse error at line 2, column 12"},
        {R"({"synth": "tone", "frequency": 1e400, "duration": 1})", "/frequency: invalid JSON: number overflow"},
    };
    // Past what a sound needs, a recipe is refused rather than rendered for minutes.
    auto repeated = [](const std::string& item, int n) {
        // Joins n copies with commas and leaves none at the end, since a trailing comma would be a
        // JSON error and hide the limit being tested.
        std::string list;
        for (int i = 0; i < n; ++i) list += (i ? ", " : "") + item;
        return list;
    };
    const std::string layer = R"({"synth": "tone", "frequency": 440, "duration": 0.2})";
    // The outer sound counts along with its layers: 64 layers make 65 sounds, and five layers of
    // 29 s give 145 s plus 29 s for the whole, 174 s.
    const std::string limits[][2] = {
        {R"({"layers": [)" + repeated(layer, 64) + "]}", "/layers/63: more than 64 layers in one sound"},
        {R"({"synth": "square", "notes": [)" + repeated(R"(["C4", 0.001])", 1025) + "]}",
         "/notes: more than 1024 notes"},
        {R"({"layers": [)" + repeated(R"({"synth": "tone", "frequency": 440, "duration": 29})", 5) + "]}",
         "/: its layers last 174 s added up (at most 120 s)"},
    };
    for (const auto& [recipe, error] : limits) {
        // Make has to throw; returning normally is the failure. An exception of another type isn't
        // caught here and fails the test as well.
        try {
            Make(recipe);
            ADD_FAILURE() << "accepted: " << recipe.substr(0, 80);
        } catch (const ConfigurationError& e) {
            EXPECT_THAT(e.what(), ::testing::StartsWith(kFile + ": " + error)) << recipe.substr(0, 80);
        }
    }
    for (const auto& c : cases) {
        try {
            Make(c.recipe);
            ADD_FAILURE() << "accepted: " << c.recipe;
        } catch (const ConfigurationError& e) {
            std::string expected = c.error[0] == ':' ? kFile + c.error : kFile + ": " + c.error;
            EXPECT_THAT(e.what(), ::testing::StartsWith(expected)) << c.recipe;
        }
    }
}

}  // namespace
}  // namespace sf

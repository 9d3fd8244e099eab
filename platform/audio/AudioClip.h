#pragma once
// A sound the game can play: mono 16-bit samples at a sample rate. Clips come from
// WAV files or are synthesised at load from a small authored recipe (AudioRecipe);
// either way they are made once, when content loads, and never change afterwards,
// so the device can upload each one to the sound card a single time.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Assets.h"

namespace sf {

class AudioClip {
public:
    AudioClip() = default;
    // `name` is what errors and the log call the clip (usually its file).
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);
    // Samples in [-1, 1]; anything beyond is clamped.
    static AudioClip FromFloat(std::string name, int sampleRate, std::span<const float> samples);

    // Loads `file` by its ending: ".wav" is read as a WAV file, ".json" as a recipe.
    // Any problem throws ConfigurationError starting "<name>: " (name defaults to the
    // file), with the JSON path for a recipe.
    static AudioClip Load(const std::string& file, std::string name = {});
    // A WAV file's bytes: PCM 8 or 16 bit, any channel count (mixed down to mono).
    static AudioClip FromWav(const std::string& name, std::span<const uint8_t> bytes);
    // A recipe's JSON text, or its parsed document; `name` prefixes every error.
    static AudioClip FromRecipeText(const std::string& name, std::string_view text);
    static AudioClip FromRecipe(const std::string& name, const nlohmann::json& recipe);

    // Writes a 16-bit mono WAV file; throws ConfigurationError when it cannot.
    void SaveWav(const std::string& path) const;

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    const std::vector<int16_t>& Samples() const { return samples; }
    // Seconds at pitch 1.
    float Length() const;
    // Largest absolute sample and root mean square, both in [0, 1].
    float Peak() const { return peak; }
    float Rms() const;
    // Identifies the sample data for the device's upload cache: copies share it.
    uint64_t Id() const { return id; }

    // Variation, so a sound played again and again never repeats exactly: the takes
    // a play picks from (take 0 is this clip) and how many semitones its pitch may
    // stray either way. Authored in a recipe's "variation".
    int TakeCount() const { return 1 + int(alternates ? alternates->size() : 0); }
    // `index` wraps round the takes.
    const AudioClip& Take(int index) const;
    float PitchVariation() const { return pitchVariation; }
    void SetVariation(std::vector<AudioClip> otherTakes, float semitones);

private:
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    uint64_t id = 0;                                           // 0 only for the empty default clip
    float peak = 0;                                            // the mixer reads it at every play
    std::shared_ptr<const std::vector<AudioClip>> alternates;  // takes after the first
    float pitchVariation = 0;
};

// Sound assets are paths under assets/ ending ".wav" or ".json".
template <>
struct AssetTraits<AudioClip> {
    static const char* Kind() { return "sound"; }
    static std::shared_ptr<AudioClip> Load(const std::string& path, ContentErrors& errors);
};

}  // namespace sf

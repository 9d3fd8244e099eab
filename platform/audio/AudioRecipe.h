#pragma once
// An authored sound recipe: a small JSON tree that is checked once and rendered to
// samples at load, so the game ships a few hundred bytes per sound instead of audio
// files. The same recipe always renders the same samples.
//
// A node is a voice ("synth"), a group of "layers", or both. Fields of a node:
//   synth      "tone" (sine), "square", "saw", "triangle" or "noise"
//   frequency  Hz. For noise: how often a new random value is drawn (lower is darker);
//              leave it out for white noise
//   duration   seconds the voice sounds, envelope included
//   notes      instead of frequency and duration: [[pitch, beats(, volume)], ...] where
//              pitch is a name ("C4", "F#3", "Bb2"), a list of names (a chord) or "-"
//              (a rest); each note plays the voice with its own envelope
//   tempo      beats per minute for notes (120); repeat: times the notes play (1)
//   volume     gain of everything the node makes (1); delay: seconds of silence before
//              the node starts within its parent (0)
//   envelope   {attack, decay, sustain (level), release, curve}: seconds except
//              sustain; curve > 1 makes decay and release fall faster at first
//   sweep      {to: Hz} or {ratio: r}, with curve "exponential" (default) or "linear":
//              glides the pitch over each voice (with notes only ratio)
//   filter     {lowpass: Hz, lowpassTo: Hz, highpass: Hz, poles: 1..4}: one-pole
//              filters (cascaded "poles" times) over the node's output; lowpassTo
//              sweeps the cut-off over the node's length
//   vibrato    {rate: Hz, depth: semitones}: a wobble of the pitch
//   duty       square only: fraction of the period spent high (0.5)
//   drive      soft saturation strength (0: none); seed: noise seed (a layer without
//              one derives its own from its parent's and its index)
//   layers     [node, ...] mixed into this node
//   sampleRate top level only: 8000 to 48000 (44100)
//   variation  top level only: {takes: 1..8, pitch: semitones 0..12, layers: 0..1} so a
//              sound played often never repeats exactly: "takes" renders that many
//              versions (new noise each, and each top layer's volume lowered by up
//              to "layers" of itself), and each play strays up to "pitch" up or down
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sf {

class AudioRecipe {
public:
    // Checks every field; a mistake throws ConfigurationError as
    // "<file>: <JSON path>: <problem>", e.g. "shot.json: /envelope/atack: unknown field".
    static AudioRecipe Parse(const std::string& file, const nlohmann::json& doc);

    struct Variation {
        int takes = 1;
        float pitch = 0;   // semitones either way
        float layers = 0;  // fraction of its volume each top layer may lose in a take
    };

    int SampleRate() const { return sampleRate; }
    const Variation& variation() const { return vary; }
    // Seconds, from the start of the first node to the end of the last.
    float Length() const;
    // Samples in [-1, 1] (clamped), SampleRate() per second. Take 0 is the recipe as
    // written; later takes are its variations, the same on every machine.
    std::vector<float> Render(int take = 0) const;

    enum class Wave { None, Tone, Square, Saw, Triangle, Noise };
    struct Envelope {
        float attack = 0.002f, decay = 0, sustain = 1, release = 0.005f, curve = 1;
    };
    struct Sweep {
        bool on = false;
        bool byRatio = false;  // value is a ratio of the start pitch, else a frequency
        float value = 1;
        bool exponential = true;
    };
    struct Vibrato {
        float rate = 0, depth = 0;  // depth 0: off
    };
    struct Filter {
        float lowpass = 0, lowpassTo = 0, highpass = 0;  // 0: off / no sweep
        int poles = 1;
    };
    struct Note {
        std::vector<float> frequencies;  // empty: a rest
        float beats = 1;
        float volume = 1;
    };
    struct Node {
        Wave wave = Wave::None;
        float frequency = 0;  // 0 for noise: a new value every sample
        float duration = 0;
        float volume = 1;
        float delay = 0;
        float duty = 0.5f;
        float drive = 0;
        uint32_t seed = 1;
        Envelope envelope;
        Sweep sweep;
        Vibrato vibrato;
        Filter filter;
        std::vector<Note> notes;
        float tempo = 120;
        int repeat = 1;
        std::vector<Node> layers;
    };

private:
    static Node Varied(const Node& node, int take, float layerLoss);

    Node root;
    int sampleRate = 44100;
    Variation vary;
};

}  // namespace sf

/*
 * Turns WAV bytes or recipe JSON into clips of mono 16-bit samples, and writes clips back out as
 * WAV. Load picks the route by file ending; both routes end in the AudioClip constructor, which
 * measures the peak and draws a fresh id. WAV input goes through a forward-only reader whose
 * cursor every chunk step shares, so fields must be read in file order. Problems in the content
 * are thrown as ContentFault, which the asset loader at the end catches and turns into list
 * entries.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/ContentError.h"
#include "platform/JsonReader.h"
#include "platform/audio/AudioRecipe.h"

namespace sf {

namespace {

// Counting starts at 1 because 0 is the id of a default-constructed clip; the atomic keeps ids
// distinct when clips are made on several threads.
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The size test comes first: with a shorter string the subtraction would wrap round to a huge
// offset.
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Reads little-endian fields of a WAV file, failing with the file's name.
class WavReader {
public:
    WavReader(const std::string& name, std::span<const uint8_t> bytes) : name(name), bytes(bytes) {}

    [[noreturn]] void Fail(const std::string& problem) const { throw ContentFault({name, "", problem, {}}); }
    size_t Remaining() const { return bytes.size() - pos; }
    void Need(size_t n, const char* what) const {
        if (Remaining() < n) Fail(std::string("truncated in the ") + what);
    }
    std::string Tag(const char* what) {
        Need(4, what);
        std::string tag(bytes.begin() + long(pos), bytes.begin() + long(pos) + 4);
        pos += 4;
        return tag;
    }
    uint32_t U32(const char* what) { return uint32_t(Bytes(4, what)); }
    uint16_t U16(const char* what) { return uint16_t(Bytes(2, what)); }
    // Unlike Need, running past the end is no error here: the cursor stops at the last byte, so a
    // file that lacks its final pad byte still loads.
    void Skip(size_t n) { pos += std::min(n, Remaining()); }
    // Checks nothing itself; the caller must already know that n bytes remain.
    std::span<const uint8_t> Take(size_t n) {
        auto s = bytes.subspan(pos, n);
        pos += n;
        return s;
    }

private:
    uint64_t Bytes(int n, const char* what) {
        Need(size_t(n), what);
        uint64_t v = 0;
        // The lowest byte comes first: 44 AC 00 00 in hex gives 0xAC44, or 44100.
        for (int i = 0; i < n; ++i) v |= uint64_t(bytes[pos + size_t(i)]) << (8 * i);
        pos += size_t(n);
        return v;
    }

    // Name and bytes are borrowed, so both must outlive the reader.
    const std::string& name;
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

WavFormat ReadFormat(WavReader& r, uint32_t size) {
    if (size < 16) r.Fail("fmt chunk too short (" + std::to_string(size) + " bytes, needs 16)");
    r.Need(size, "fmt chunk");
    uint16_t encoding = r.U16("fmt chunk");
    WavFormat f;
    f.channels = r.U16("fmt chunk");
    f.sampleRate = int(r.U32("fmt chunk"));
    r.Skip(6);  // byte rate and block alignment follow from the rest
    f.bits = r.U16("fmt chunk");
    // The fields above used 16 bytes; what is left includes the pad byte of an odd-sized chunk.
    // For an extensible chunk of 40 bytes that is 24, and 14 once the sub-format's encoding has
    // been read, so the cursor lands exactly on the next chunk.
    size_t rest = size - 16 + (size & 1);
    // The extensible header names the real encoding in its sub-format's first two bytes.
    if (encoding == 0xFFFE && size >= 26) {
        r.Skip(8);
        encoding = r.U16("fmt chunk");
        rest -= 10;
    }
    r.Skip(rest);
    if (encoding != 1) r.Fail("unsupported WAV encoding " + std::to_string(encoding) + " (only PCM)");
    if (f.bits != 8 && f.bits != 16)
        r.Fail("unsupported " + std::to_string(f.bits) + " bits per sample (only 8 or 16)");
    if (f.channels < 1 || f.channels > 8) r.Fail("unsupported channel count " + std::to_string(f.channels));
    if (f.sampleRate < 1000 || f.sampleRate > 192000) r.Fail("unsupported sample rate " + std::to_string(f.sampleRate));
    return f;
}

// Mixes every frame's channels to one sample.
std::vector<int16_t> MixToMono(std::span<const uint8_t> data, const WavFormat& f) {
    const size_t width = size_t(f.bits / 8), frame = width * size_t(f.channels);
    // Division drops an incomplete last frame: 7 bytes of 16-bit stereo make one sample.
    std::vector<int16_t> out(data.size() / frame);
    for (size_t i = 0; i < out.size(); ++i) {
        int sum = 0;
        for (size_t c = 0; c < size_t(f.channels); ++c) {
            const uint8_t* p = &data[i * frame + c * width];
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
            // 32512. 16-bit ones are signed and only need their two bytes joined.
            sum += width == 1 ? (int(p[0]) - 128) * 256 : int(int16_t(uint16_t(p[0] | (p[1] << 8))));
        }
        // An average, not a sum, so the result always fits 16 bits; ReadFormat has ruled out zero
        // channels.
        out[i] = int16_t(sum / f.channels);
    }
    return out;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
        : name(std::move(name)), sampleRate(sampleRate), samples(std::move(samples)), id(NextClipId()) {
    int largest = 0;
    // Must read the member: the parameter of the same name has been moved from and hides it.
    for (int16_t s : this->samples) largest = std::max(largest, std::abs(int(s)));
    peak = float(largest) / 32767.f;
}

AudioClip AudioClip::FromFloat(std::string name, int sampleRate, std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    // Clamping before scaling keeps loud input from wrapping round to the opposite sign: 1.5 is
    // stored as 32767, and -1 as -32767.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    return AudioClip(std::move(name), sampleRate, std::move(pcm));
}

AudioClip AudioClip::Load(const std::string& file, std::string name) {
    if (name.empty()) name = file;
    if (!EndsWith(file, ".wav") && !EndsWith(file, ".json"))
        throw ContentFault({name, "", "not a sound (expected a .wav or .json file)", {}});
    std::string text, error;
    if (!JsonReader::ReadBytes(file, text, error)) throw ContentFault({name, "", error, {}});
    // The span only views text, which stays alive until the samples have been copied out.
    if (EndsWith(file, ".wav"))
        return FromWav(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return FromRecipeText(name, text);
}

AudioClip AudioClip::FromWav(const std::string& name, std::span<const uint8_t> bytes) {
    WavReader r(name, bytes);
    // The length is tested before the tag is read, so a tiny file is reported as no WAV file
    // rather than as truncated.
    if (r.Remaining() < 12 || r.Tag("header") != "RIFF") r.Fail("not a WAV file (no RIFF header)");
    r.U32("header");
    if (r.Tag("header") != "WAVE") r.Fail("not a WAV file (RIFF but not WAVE)");
    // Zero channels doubles as "no fmt chunk yet", since ReadFormat never returns fewer than one.
    WavFormat format;
    while (r.Remaining() > 0) {
        std::string tag = r.Tag("chunk header");
        uint32_t size = r.U32("chunk header");
        if (tag == "fmt ") {
            format = ReadFormat(r, size);
        } else if (tag == "data") {
            if (format.channels == 0) r.Fail("data chunk before the fmt chunk");
            if (size > r.Remaining())
                r.Fail("truncated: the data chunk says " + std::to_string(size) + " bytes but " +
                       std::to_string(r.Remaining()) + " remain");
            return AudioClip(name, format.sampleRate, MixToMono(r.Take(size), format));
        } else {
            // Chunks start on even offsets, so a 5-byte chunk takes up 6.
            r.Skip(size + (size & 1));
        }
    }
    r.Fail(format.channels == 0 ? "no fmt chunk" : "no data chunk");
}

AudioClip AudioClip::FromRecipeText(const std::string& name, std::string_view text) {
    nlohmann::json doc;
    ContentErrors errors;
    // A fault carries a single error, so only the first parse mistake is reported.
    if (!JsonReader::Parse(text, name, doc, errors)) throw ContentFault(errors.front());
    return FromRecipe(name, doc);
}

AudioClip AudioClip::FromRecipe(const std::string& name, const nlohmann::json& recipe) {
    AudioRecipe parsed = AudioRecipe::Parse(name, recipe);
    AudioClip clip = FromFloat(name, parsed.SampleRate(), parsed.Render());
    const AudioRecipe::Variation& vary = parsed.variation();
    std::vector<AudioClip> takes;
    // The clip itself is take 0, so 3 takes render t = 1 and 2, named "(take 2)" and "(take 3)"; a
    // count of 1 or less adds none.
    for (int t = 1; t < vary.takes; ++t)
        takes.push_back(
            FromFloat(name + " (take " + std::to_string(t + 1) + ")", parsed.SampleRate(), parsed.Render(t)));
    clip.SetVariation(std::move(takes), vary.pitch);
    return clip;
}

const AudioClip& AudioClip::Take(int index) const {
    const int count = TakeCount();
    // The second modulo brings negative indexes into range: with 3 takes, -1 gives 2, the last
    // one. With no alternates the count is 1 and the index 0, so the null pointer is never
    // followed.
    index = ((index % count) + count) % count;
    return index == 0 ? *this : (*alternates)[size_t(index - 1)];
}

void AudioClip::SetVariation(std::vector<AudioClip> otherTakes, float semitones) {
    // Copies of a clip share one immutable list of takes instead of duplicating the samples.
    alternates = otherTakes.empty() ? nullptr : std::make_shared<const std::vector<AudioClip>>(std::move(otherTakes));
    pitchVariation = std::max(0.f, semitones);
}

void AudioClip::SaveWav(const std::string& path) const {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. 100 samples give 236 here and a 244-byte file.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    // From here on: PCM, one channel, the sample rate, bytes per second, bytes per frame and bits
    // per sample.
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, uint32_t(sampleRate));
    PutU32(out, uint32_t(sampleRate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, uint16_t(s));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    // A failed open leaves the stream in a failed state that the write keeps, so this test covers
    // both.
    if (!file) throw ConfigurationError(path + ": cannot write the file");
}

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Load(const std::string& path, ContentErrors& errors) {
    // Only content faults become list entries; other exceptions pass through to the caller.
    try {
        return std::make_shared<AudioClip>(
            AudioClip::Load(AssetDatabase::FullPath(path), AssetDatabase::DisplayPath(path)));
    } catch (const ContentFault& e) {
        errors.push_back(e.error);
        return nullptr;
    }
}

float AudioClip::Length() const { return samples.empty() ? 0.f : float(samples.size()) / float(sampleRate); }

float AudioClip::Rms() const {
    if (samples.empty()) return 0;
    double sum = 0;
    // Summed in double because one square can already reach about a billion.
    for (int16_t s : samples) sum += double(s) * double(s);
    return float(std::sqrt(sum / double(samples.size())) / 32767.0);
}

}  // namespace sf

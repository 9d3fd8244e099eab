// Sound files: WAV reading and writing, damaged files, and the sound asset loader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Errors.h"
#include "platform/audio/AudioClip.h"

namespace sf {
namespace {

// Builds WAV files byte by byte in memory, so the expected samples, sizes and cut points are known
// exactly, and passes them to AudioClip::FromWav. The defaults here describe a file the reader
// accepts, so a test names only the fields it changes. Wav() turns them into chunks around the
// sample bytes, which Pcm16() makes for 16-bit sound. The loader test works on real files instead
// and points AssetDatabase at a temporary folder meanwhile.
struct WavFormat {
    int encoding = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
};

void U32(std::vector<uint8_t>& b, uint32_t v) {
    // WAV numbers are stored lowest byte first: 0x01020304 becomes 04 03 02 01.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void U16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// One byte at a time: a range insert into the empty vector trips a false overflow warning of GCC 12.
void Tag(std::vector<uint8_t>& b, const char* t) {
    // A tag is exactly four bytes, without the string's closing zero.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

// A WAV file with an extra chunk before the data, as editors write them.
std::vector<uint8_t> Wav(const WavFormat& f, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    Tag(b, "RIFF");
    // Counts what follows this field: 4 for "WAVE", 24 for the fmt chunk with its header, 12 for
    // LIST with its pad byte, 8 for the data header, then the samples. Eight sample bytes give 56.
    U32(b, uint32_t(4 + 24 + 12 + 8 + data.size()));
    Tag(b, "WAVE");
    Tag(b, "fmt ");
    U32(b, 16);
    U16(b, uint16_t(f.encoding));
    U16(b, uint16_t(f.channels));
    U32(b, uint32_t(f.rate));
    U32(b, uint32_t(f.rate * f.channels * f.bits / 8));
    U16(b, uint16_t(f.channels * f.bits / 8));
    U16(b, uint16_t(f.bits));
    Tag(b, "LIST");
    // The size leaves out the pad byte. A reader that forgets to skip it would look for the next
    // chunk one byte too early and miss "data".
    U32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // odd size: one pad byte
    Tag(b, "data");
    U32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::vector<uint8_t> Pcm16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> b;
    // The cast keeps the bits of negative values: -200 becomes 0xFF38 and is stored as 38 FF.
    for (int16_t v : values) U16(b, uint16_t(v));
    return b;
}

TEST(AudioClip, ReadsPcmAndMixesChannelsToMono) {
    AudioClip mono = AudioClip::FromWav("a.wav", Wav({}, Pcm16({100, -200, 32767})));
    EXPECT_EQ(mono.SampleRate(), 8000);
    EXPECT_EQ(mono.Samples(), (std::vector<int16_t>{100, -200, 32767}));
    AudioClip stereo = AudioClip::FromWav("b.wav", Wav({.channels = 2, .rate = 22050}, Pcm16({1000, 3000, -400, 0})));
    // Each left and right pair is averaged: (1000 + 3000) / 2 = 2000 and (-400 + 0) / 2 = -200.
    // The length below therefore counts two frames, not four values.
    EXPECT_EQ(stereo.Samples(), (std::vector<int16_t>{2000, -200}));
    EXPECT_FLOAT_EQ(stereo.Length(), 2.f / 22050.f);
    AudioClip bytes = AudioClip::FromWav("c.wav", Wav({.channels = 2, .bits = 8}, {128, 128, 192, 255, 0, 0}));
    // 8-bit samples are unsigned with silence at 128. 192 and 255 are 64 and 127 above it, and
    // their mean times 256 is (64 + 127) * 128 = 24448; a pair of zeros gives the lowest value,
    // -32768.
    EXPECT_EQ(bytes.Samples(), (std::vector<int16_t>{0, (64 + 127) * 128, -32768}));
}

TEST(AudioClip, SavedWavReadsBackTheSame) {
    test::TempFolder dir;
    AudioClip clip = AudioClip::FromRecipeText("t.json", R"({"synth": "saw", "frequency": 300, "duration": 0.1})");
    const std::string path = (dir / "t.wav").string();
    clip.SaveWav(path);
    AudioClip back = AudioClip::Load(path);
    EXPECT_EQ(back.Samples(), clip.Samples());
    EXPECT_EQ(back.SampleRate(), clip.SampleRate());
    EXPECT_EQ(back.Name(), path);
}

TEST(AudioClip, DamagedWavFilesAreNamedErrors) {
    const std::vector<uint8_t> good = Wav({}, Pcm16({1, 2, 3, 4}));
    std::vector<uint8_t> shortData = good;
    // The four samples take 8 bytes at the end of the file, so cutting 3 leaves 5.
    shortData.resize(good.size() - 3);
    // The cuts at 30 and 36 bytes follow from the layout: 12 bytes of RIFF header, 8 of fmt header
    // and 16 of fmt body. 30 falls inside that body, and 36 ends right after it.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {shortData, "x.wav: /: truncated: the data chunk says 8 bytes but 5 remain"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 30), "x.wav: /: truncated in the fmt chunk"},
        {Wav({.encoding = 3, .bits = 32}, Pcm16({0, 0})), "x.wav: /: unsupported WAV encoding 3 (only PCM)"},
        {Wav({.bits = 24}, {0, 0, 0}), "x.wav: /: unsupported 24 bits per sample (only 8 or 16)"},
        {{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "x.wav: /: not a WAV file (no RIFF header)"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 36), "x.wav: /: no data chunk"},
    };
    for (const auto& c : cases) {
        try {
            AudioClip::FromWav("x.wav", c.bytes);
            ADD_FAILURE() << "accepted a damaged file, expected: " << c.error;
        } catch (const ConfigurationError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
    // However the file is cut, the answer is an error, never a read past the end.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(AudioClip::FromWav("x.wav", std::span(good.data(), n)), ConfigurationError) << n;
}

TEST(AudioClip, AssetLoaderReadsSoundsAndReportsTheirMistakes) {
    test::TempFolder dir;
    // The root is shared by all users of AssetDatabase, so it is kept here and put back at the end
    // for the tests that follow.
    const std::string savedRoot = AssetDatabase::Root();
    std::filesystem::create_directories(dir / "sounds");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader opens it.
    std::ofstream(dir / "sounds" / "ok.json") << R"({"synth": "tone", "frequency": 440, "duration": 0.1})";
    std::ofstream(dir / "sounds" / "bad.json") << R"({"synth": "tone", "frequency": 440, "duration": 0.1,
        "envelope": {"atack": 0.01}})";
    AudioClip::FromRecipeText("x", R"({"synth": "noise", "duration": 0.01})")
        .SaveWav((dir / "sounds" / "n.wav").string());
    AssetDatabase::SetRoot(dir.Path().string());

    ContentErrors errors;
    auto ok = AssetDatabase::Load<AudioClip>("sounds/ok.json", errors);
    ASSERT_TRUE(ok) << ToLines(errors);
    EXPECT_NEAR(ok->Length(), 0.1f, 0.001f);
    // Compares pointers, not samples: the second load must return the same object.
    EXPECT_EQ(AssetDatabase::Load<AudioClip>("sounds/ok.json", errors), ok) << "loaded once, shared";
    EXPECT_TRUE(AssetDatabase::Load<AudioClip>("sounds/n.wav", errors)) << ToLines(errors);
    try {
        AssetDatabase::LoadOrThrow<AudioClip>("sounds/bad.json");
        ADD_FAILURE() << "accepted a misspelt field";
    } catch (const ConfigurationError& e) {
        // Messages name files from "assets/" on, even though the root is a temporary folder here.
        EXPECT_STREQ(e.what(), "assets/sounds/bad.json: /envelope/atack: unknown field");
    }
    EXPECT_FALSE(AssetDatabase::Load<AudioClip>("sounds/missing.wav", errors));
    // Load appends to the list, so the exact match also shows that the successful loads above
    // added nothing.
    EXPECT_EQ(ToLines(errors), "assets/sounds/missing.wav: /: no such file");
    errors.clear();
    EXPECT_FALSE(AssetDatabase::Load<AudioClip>("sounds/ok.txt", errors));
    EXPECT_THAT(ToLines(errors), ::testing::HasSubstr("not a sound"));
    AssetDatabase::SetRoot(savedRoot);
}

}  // namespace
}  // namespace sf

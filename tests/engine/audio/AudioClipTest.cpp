// Decoding clips from WAV and Ogg Vorbis, and the content cache that hands them out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioClipCache.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// A minimal RIFF/WAVE writer, so each case states its own bytes.
struct WavFormat {
    // The cases below fill this struct by position, as in {1, 2, 44100, 16}, so the order of the
    // fields matters.
    std::uint16_t tag = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    int channels = 1;
    int rate = 8000;
    int bits = 16;
};

// Low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so t must hold at least four.
void PutTag(std::vector<std::uint8_t>& b, const char* t) {
    b.insert(b.end(), t, t + 4);
}

// Turns samples in -1..1 into the byte layout that s describes. A width and tag with no branch
// here adds no bytes.
std::vector<std::uint8_t> EncodeSamples(const WavFormat& s, const std::vector<float>& samples) {
    std::vector<std::uint8_t> d;
    for (float x : samples) {
        // Float samples keep their exact bits, which is why the float cases can ask for a
        // tolerance of 0.
        if (s.bits == 32 && s.tag != 1) {
            std::uint32_t u;
            std::memcpy(&u, &x, 4);
            Put32(d, u);
        } else if (s.bits == 8) {
            // 8-bit WAV is unsigned with silence at 128: -1 becomes 0, and 1 would become 256, so
            // it is clamped to 255.
            d.push_back(
                static_cast<std::uint8_t>(std::clamp(std::lround(x * 128.f) + 128, 0L, 255L)));
        } else if (s.bits == 16) {
            Put16(d,
                  static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767.f))));
        } else if (s.bits == 24) {
            // The low three bytes of the two's complement value, lowest first: -1 gives -8388607,
            // written as 01 00 80.
            const std::int32_t v = std::lround(x * 8388607.f);
            d.push_back(v & 0xFF), d.push_back((v >> 8) & 0xFF), d.push_back((v >> 16) & 0xFF);
        }
    }
    return d;
}

// Lays out the RIFF header, an optional extra chunk, the format chunk and the data. The data is
// taken as it comes and not checked against s, which lets the error cases pair any header with any
// bytes.
std::vector<std::uint8_t> MakeWav(const WavFormat& s, const std::vector<std::uint8_t>& data,
                                  bool withJunkChunk = false) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);  // patched below
    PutTag(b, "WAVE");
    if (withJunkChunk) {  // odd-sized chunk: the reader must skip its pad byte
        PutTag(b, "LIST");
        // The size says 3 while four bytes follow, because chunks start on even offsets and the
        // pad byte is not counted. A reader that moved on by 3 would look for the next tag one
        // byte early.
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0});
    }
    const bool ext = s.tag == 0xFFFE;
    PutTag(b, "fmt ");
    // The extensible form adds a 2-byte size and 22 bytes of extension to the basic 16, making 40.
    Put32(b, ext ? 40 : 16);
    Put16(b, s.tag);
    Put16(b, s.channels);
    Put32(b, s.rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    Put32(b, s.rate * s.channels * s.bits / 8);
    Put16(b, s.channels * s.bits / 8);
    Put16(b, s.bits);
    if (ext) {
        // The extension's size: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format.
        Put16(b, 22);
        Put16(b, s.bits);
        Put32(b, 0);
        // The format tag sits in the first two bytes of the sub-format and the other 14 are left
        // zero, so these cases decode only if the reader goes by the tag alone.
        Put16(b, 3);  // sub-format: IEEE float
        for (int i = 0; i < 14; ++i) b.push_back(0);
    }
    PutTag(b, "data");
    Put32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out its own tag and size field, 8 bytes. A basic header with 16 data
    // bytes makes a 60-byte file and a size of 52.
    const std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    std::memcpy(&b[4], &riff, 4);  // little-endian host, as the test machines are
    return b;
}

// One format to round-trip. tolerance is the largest error allowed per sample, junk puts the
// odd-sized chunk before the format, and label becomes the test's name.
struct WavCase {
    const char* label;
    WavFormat entry;
    float tolerance;
    bool junk;
};

class WavDecode : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavDecode, RoundTripsSamplesChannelsAndRate) {
    const WavCase& c = GetParam();
    // A ramp over the whole range, interleaved so channel order is checked too.
    std::vector<float> samples;
    // Runs from -1 to 0.98, short of the 8-bit clamp at the top. Neighbours differ by about 0.01,
    // so swapped stereo channels would miss the 16-bit and 24-bit tolerances by far. 200 samples
    // make whole frames in mono and stereo alike.
    for (int i = 0; i < 200; ++i) samples.push_back(-1.f + 2.f * float(i) / 199.f * 0.99f);
    const auto bytes = MakeWav(c.entry, EncodeSamples(c.entry, samples), c.junk);
    std::string error;
    auto clip = AudioClip::FromWavBytes("ramp", bytes, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), c.entry.channels);
    EXPECT_EQ(clip->frequency(), c.entry.rate);
    ASSERT_EQ(clip->samples().size(), samples.size());
    EXPECT_EQ(clip->frames(), samples.size() / c.entry.channels);
    EXPECT_NEAR(clip->length(), float(samples.size() / c.entry.channels) / c.entry.rate, 1e-6);
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR(clip->samples()[i], samples[i], c.tolerance) << "sample " << i;
}

// The tolerances leave room for rounding: half a step is about 0.004 in 8 bits and 0.000015 in 16
// bits.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecode,
    ::testing::Values(WavCase{"pcm16_mono", {1, 1, 8000, 16}, 1e-4f, false},
                      WavCase{"pcm16_stereo", {1, 2, 44100, 16}, 1e-4f, true},
                      WavCase{"pcm8_mono", {1, 1, 11025, 8}, 1.f / 100.f, false},
                      WavCase{"pcm24_stereo", {1, 2, 48000, 24}, 1e-6f, false},
                      WavCase{"float32_mono", {3, 1, 22050, 32}, 0.f, false},
                      WavCase{"float32_extensible_stereo", {0xFFFE, 2, 22050, 32}, 0.f, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WavDecodeErrors, RejectsWhatItCannotPlayWithAReason) {
    const std::vector<std::uint8_t> pcm(16, 0);
    struct Case {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    auto noData = MakeWav({1, 1, 8000, 16}, pcm);
    // The 8 are the data chunk's tag and size, so the file ends right after the format chunk.
    noData.resize(noData.size() - pcm.size() - 8);  // cut the data chunk away
    auto shortFmt = MakeWav({1, 1, 8000, 16}, pcm);
    // 12 bytes of RIFF header and 8 of chunk header leave 4 of the 16 bytes that the format chunk
    // announces.
    shortFmt.resize(24);
    const std::vector<Case> cases = {
        {"not riff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, "not a RIFF/WAVE"},
        {"adpcm", MakeWav({2, 1, 8000, 4}, pcm), "compressed"},
        {"three channels", MakeWav({1, 3, 8000, 16}, pcm), "mono and stereo"},
        {"float64", MakeWav({3, 1, 8000, 64}, pcm), "32-bit float"},
        {"no data", noData, "no data chunk"},
        {"truncated fmt", shortFmt, "fmt chunk is truncated"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWavBytes("bad", c.bytes, &error)) << c.label;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
    }
}

// Built from the source folder, so the fixture is found whatever the working directory.
const std::filesystem::path kToneOgg =
    std::filesystem::path(LONGSHOT_SOURCE_DIR) / "tests/engine/audio/data/tone.ogg";

TEST(OggDecode, DecodesTheFixtureTone) {
    // tone.ogg: 0.25 s of a 440 Hz sine at amplitude 0.5, 22050 Hz mono (make_tone_ogg.py).
    std::string error;
    auto clip = AudioClip::LoadFile(kToneOgg.string(), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25f, 0.005f);
    // Lossy, so check what is heard: the level and the pitch.
    double sumSquares = 0;
    int crossings = 0;
    const auto& s = clip->samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        sumSquares += double(s[i]) * s[i];
        // Counts upward zero crossings, one per cycle, so 440 Hz over 0.25 s gives about 110. The
        // test on i keeps the first sample from looking before the array.
        if (i && s[i - 1] < 0.f && s[i] >= 0.f) ++crossings;
    }
    // The root mean square of a sine is its amplitude over the square root of 2, here about 0.354.
    EXPECT_NEAR(std::sqrt(sumSquares / s.size()), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_NEAR(crossings / clip->length(), 440.f, 10.f);
}

TEST(OggDecode, RejectsACorruptStream) {
    std::ifstream in(kToneOgg, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // If the fixture could not be read, bytes would be empty and the resize would pad it with
    // zeros; this stops the test before it passes for the wrong reason.
    ASSERT_GT(bytes.size(), 200u);
    bytes.resize(60);  // the headers are cut off
    std::string error;
    EXPECT_FALSE(AudioClip::FromOggBytes("cut", bytes, &error));
    EXPECT_NE(error.find("Ogg Vorbis"), std::string::npos) << error;
}

// Each refused shape breaks one rule: three samples do not fill stereo frames, six samples do make
// a whole frame but of six channels, and the last has a rate of 0.
TEST(AudioClipFromSamples, RefusesShapesNoDeviceCanPlay) {
    EXPECT_TRUE(AudioClip::FromSamples("ok", {0.f, 0.f}, 2, 8000));
    EXPECT_FALSE(AudioClip::FromSamples("odd stereo", {0.f, 0.f, 0.f}, 2, 8000));
    EXPECT_FALSE(AudioClip::FromSamples("surround", std::vector<float>(6), 6, 8000));
    EXPECT_FALSE(AudioClip::FromSamples("no rate", {0.f}, 1, 0));
}

// Values beyond -1..1 are held at the ends, and the scale is symmetric, so -1 gives -32767 and not
// -32768. 0.5 × 32767 = 16383.5 rounds up to 16384.
TEST(AudioClipFromSamples, Pcm16ClipsAndRounds) {
    auto clip = AudioClip::FromSamples("x", {0.f, 1.f, -1.f, 2.f, -3.f, 0.5f}, 1, 8000);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->ToPcm16(), (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 16384}));
}

class ClipCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("longshot-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "sounds");
        const WavFormat entry{1, 1, 8000, 16};
        // 800 samples at 8000 Hz last 0.1 s, the length the load test expects.
        const auto bytes = MakeWav(entry, EncodeSamples(entry, std::vector<float>(800, 0.25f)));
        // Binary mode keeps sample bytes that look like line ends from being changed on platforms
        // that translate them.
        std::ofstream(dir_ / "sounds/beep.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::ofstream(dir_ / "sounds/junk.wav") << "not a sound";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(ClipCacheTest, LoadsByPathUnderTheContentRootOnce) {
    AudioClipCache cache(dir_);
    auto a = cache.Get("sounds/beep.wav");
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->length(), 0.1f, 1e-6);
    std::filesystem::remove(dir_ / "sounds/beep.wav");  // a second Get must not touch the disk
    EXPECT_EQ(cache.Get("sounds/beep.wav"), a);
}

// Three failed lookups leave two lines: the second request for junk.wav fails from memory, without
// another message.
TEST_F(ClipCacheTest, AFailedReferenceLogsOneLineAndStaysFailed) {
    AudioClipCache cache(dir_);
    LogCapture log;
    EXPECT_FALSE(cache.Get("sounds/junk.wav"));
    EXPECT_FALSE(cache.Get("sounds/junk.wav"));
    EXPECT_FALSE(cache.Get("sounds/missing.ogg"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("sounds/junk.wav: neither a RIFF/WAVE nor an Ogg Vorbis file"));
    EXPECT_TRUE(log.contains("sounds/missing.ogg: cannot open the file"));
}

// The gen: prefix asks for a sound made in code; no such file exists under the root. The second
// Get must return the same object. TryGet hands the reason back in error, and for an unknown name
// it lists the ones that exist.
TEST_F(ClipCacheTest, GeneratedReferencesAreMadeOnceAndUnknownOnesAreNamed) {
    AudioClipCache cache(dir_);
    auto click = cache.Get("gen:click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "gen:click");
    EXPECT_EQ(cache.Get("gen:click"), click);
    std::string error;
    EXPECT_FALSE(cache.TryGet("gen:kazoo", &error));
    EXPECT_NE(error.find("gunshot, click, bolt, wind"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

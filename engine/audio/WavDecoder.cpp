// RIFF/WAVE reader: integer PCM 8/16/24/32-bit and IEEE float 32, mono or stereo.
#include <cstring>
#include <string_view>

#include "engine/audio/AudioClip.hpp"

namespace engine {
namespace {

// Builds the value byte by byte, low byte first as WAVE stores it, so neither alignment nor host
// byte order matters: 44 AC 00 00 gives 0xAC44, or 44100.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadU16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Returns false so that DecodeSamples can report and leave in one statement; with a null error the
// text is dropped.
bool Fail(std::string* error, std::string_view why) {
    if (error) *error = why;
    return false;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
};

// Turns raw sample bytes into floats. The caller must have checked that bits is a non-zero
// multiple of 8 and that channels is at least 1, or frameBytes would be zero in the division.
bool DecodeSamples(const Format& f, const std::uint8_t* data, std::size_t bytes,
                   std::vector<float>& out, std::string* error) {
    const std::size_t width = static_cast<std::size_t>(f.bits / 8);
    const std::size_t frameBytes = width * static_cast<std::size_t>(f.channels);
    // Counts whole frames, so a cut-off last frame is dropped: 10 bytes of 16-bit stereo hold two
    // 4-byte frames, giving 4 samples.
    const std::size_t count = (bytes / frameBytes) * static_cast<std::size_t>(f.channels);
    out.resize(count);
    if (f.tag == kFormatFloat) {
        if (f.bits != 32) return Fail(error, "only 32-bit float samples are supported");
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t bits = ReadU32(data + i * 4);
            // Copies the bit pattern as it is; a cast would convert the integer's value instead.
            std::memcpy(&out[i], &bits, 4);
        }
        return true;
    }
    switch (f.bits) {
        case 8:  // unsigned, centred on 128
            // Byte 0 gives -1, 128 gives 0 and 255 gives about 0.992.
            for (std::size_t i = 0; i < count; ++i) out[i] = (float(data[i]) - 128.f) / 128.f;
            return true;
        case 16:
            // The int16 cast restores the sign: 0x8000 becomes -32768 and so -1.
            for (std::size_t i = 0; i < count; ++i)
                out[i] = float(std::int16_t(ReadU16(data + i * 2))) / 32768.f;
            return true;
        case 24:
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint8_t* p = data + i * 3;
                // The three bytes fill the top of the word so that the shift down by 8 copies the
                // sign: FF FF FF becomes 0xFFFFFF00 and then -1.
                std::int32_t v = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                              std::uint32_t(p[2]) << 24) >>
                                 8;
                out[i] = float(v) / 8388608.f;
            }
            return true;
        case 32:
            for (std::size_t i = 0; i < count; ++i)
                out[i] = float(double(std::int32_t(ReadU32(data + i * 4))) / 2147483648.0);
            return true;
        default:
            return Fail(error, "unsupported PCM sample width (8, 16, 24 or 32 bits)");
    }
}

}  // namespace

// Walks the chunks up to the first data chunk, so the fmt chunk has to come before it. The format
// is checked ahead of DecodeSamples, which relies on those checks.
std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::string name,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::string* error) {
    const std::uint8_t* b = bytes.data();
    if (bytes.size() < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataBytes = 0;

    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = b + pos;
        const std::size_t size = ReadU32(chunk + 4);
        // The loop condition guarantees the 8 header bytes, so this cannot wrap below zero.
        const std::size_t avail = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk's body.
            if (size < 16 || size > avail) {
                Fail(error, "the fmt chunk is truncated");
                return nullptr;
            }
            format.tag = ReadU16(chunk + 8);
            format.channels = ReadU16(chunk + 10);
            format.sampleRate = static_cast<int>(ReadU32(chunk + 12));
            format.bits = ReadU16(chunk + 22);
            // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its GUID.
            if (format.tag == kFormatExtensible && size >= 40) format.tag = ReadU16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // Writers that stream sometimes leave the size unset; take what the file holds.
            dataBytes = size > avail ? avail : size;
            break;
        }
        // A chunk of size 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);  // chunks are padded to even lengths
    }
    if (!haveFormat) {
        Fail(error, "no fmt chunk");
        return nullptr;
    }
    if (!data) {
        Fail(error, "no data chunk");
        return nullptr;
    }
    if (format.tag != kFormatPcm && format.tag != kFormatFloat) {
        Fail(error, "compressed WAVE formats are not supported (PCM or 32-bit float only)");
        return nullptr;
    }
    if (format.channels < 1 || format.channels > 2) {
        Fail(error, "only mono and stereo sounds are supported");
        return nullptr;
    }
    // A rate above the int range turns negative in the cast and is refused here too.
    if (format.sampleRate <= 0 || format.bits % 8 != 0 || format.bits == 0) {
        Fail(error, "the fmt chunk has an invalid sample rate or width");
        return nullptr;
    }
    std::vector<float> samples;
    if (!DecodeSamples(format, data, dataBytes, samples, error)) return nullptr;
    return FromSamples(std::move(name), std::move(samples), format.channels, format.sampleRate);
}

}  // namespace engine

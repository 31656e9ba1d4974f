/*
 * Makes clips from raw samples or files and converts them to 16-bit PCM. FromSamples checks the
 * channel layout before constructing, whereas the constructor itself checks nothing. LoadFile
 * reads the whole file into memory and hands it to the decoder that its first four bytes call for.
 */
#include "engine/audio/AudioClip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {
namespace {
// Atomic, so clips made on different threads still get different ids; the first id is 1.
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      id_(g_nextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate) {
    if (channels < 1 || channels > 2 || sampleRate <= 0) return nullptr;
    // Five samples in stereo are refused, but an empty list passes and makes a clip of zero
    // frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

std::vector<std::int16_t> AudioClip::ToPcm16() const {
    std::vector<std::int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        if (!(s == s)) s = 0.f;  // NaN would make lround undefined
        // Clamping first keeps the cast in range: 1.5 becomes 32767 and -1 becomes -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    });
    return out;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    auto startsWith = [&](const char* magic) {
        // The size test comes first, so a file shorter than four bytes is never read past its end.
        return bytes.size() >= 4 && std::equal(magic, magic + 4, bytes.begin());
    };
    if (startsWith("RIFF")) return FromWavBytes(path, bytes, error);
    if (startsWith("OggS")) return FromOggBytes(path, bytes, error);
    if (error) *error = "neither a RIFF/WAVE nor an Ogg Vorbis file";
    return nullptr;
}

}  // namespace engine

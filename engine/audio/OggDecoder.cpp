// Ogg Vorbis through stb_vorbis (the implementation lives in the system's libstb).
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <climits>

#include "engine/audio/AudioClip.hpp"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromOggBytes(std::string name,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::string* error) {
    // stb_vorbis takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = "the file is too large";
        return nullptr;
    }
    int status = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &status, nullptr);
    if (!vorbis) {
        if (error)
            *error = "not a readable Ogg Vorbis stream (stb_vorbis error " +
                     std::to_string(status) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2) {
        // The decoder is open from here on, so each return has to close it first.
        stb_vorbis_close(vorbis);
        if (error) *error = "only mono and stereo sounds are supported";
        return nullptr;
    }
    std::vector<float> samples;
    // The loop below decides the real length; this count is per channel and only sizes the
    // reservation, so 44100 for a stereo stream reserves 88200 floats.
    const unsigned expected = stb_vorbis_stream_length_in_samples(vorbis);
    samples.reserve(static_cast<std::size_t>(expected) * info.channels);
    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * info.channels);
    for (;;) {
        // The size passed in counts floats, while the result counts frames: 4096 stereo frames
        // fill 8192 floats, and a short read of 1000 frames appends 2000. Zero ends the loop.
        const int got = stb_vorbis_get_samples_float_interleaved(
            vorbis, info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    // info is a copy, so its channel count and rate stay usable after the close.
    stb_vorbis_close(vorbis);
    if (samples.empty()) {
        if (error) *error = "the Ogg Vorbis stream holds no audio";
        return nullptr;
    }
    return FromSamples(std::move(name), std::move(samples), info.channels,
                       static_cast<int>(info.sample_rate));
}

}  // namespace engine

#pragma once
// A sound held in memory: interleaved float PCM (mono or stereo) at its own sample rate.
// Clips are shared and immutable once made; devices keep a clip alive while a voice plays it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // `samples` is interleaved by channel (L R L R … for stereo). Returns null on nonsense input
    // (no channels, more than two, no sample rate, a sample count not divisible by channels).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int sampleRate);

    // Decoders; `error` gets one sentence on failure (without the file name).
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);
    static std::shared_ptr<AudioClip> FromOggBytes(std::string name,
                                                   std::span<const std::uint8_t> bytes,
                                                   std::string* error = nullptr);
    // Reads a .wav or .ogg file (chosen by its first bytes, not its extension).
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path,
                                               std::string* error = nullptr);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    // Frames, i.e. samples per channel.
    std::size_t frames() const { return channels_ ? samples_.size() / channels_ : 0; }
    float length() const { return sampleRate_ ? static_cast<float>(lengthSeconds()) : 0.f; }
    double lengthSeconds() const { return sampleRate_ ? double(frames()) / sampleRate_ : 0.0; }
    const std::vector<float>& samples() const { return samples_; }
    // Unique for the process, unlike the address; lets devices key their uploaded buffers.
    std::uint64_t id() const { return id_; }

    // 16-bit copy for devices that take integer PCM (clipped to the range).
    std::vector<std::int16_t> ToPcm16() const;

    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

  private:
    std::string name_;
    std::vector<float> samples_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::uint64_t id_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine

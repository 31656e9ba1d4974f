#pragma once
// The sound output: voices playing clips, a listener, a global pause and a master volume.
// Two implementations: OpenAL Soft, and a null device for machines without sound (CI,
// --headless) that keeps the same time and state, so the game and tests can ask what plays.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.hpp"

namespace engine {

// Names one voice. Never reused; a voice that ended or was stopped reads as not playing.
using VoiceId = std::uint32_t;
constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float volume = 1.f;  // 0..1 (larger values are clamped to 1)
    float pitch = 1.f;   // playback rate, 0..16; 0 holds the sound still
    bool loop = false;
    float spatialBlend = 0.f;          // 0: flat 2D sound, 1: fully placed at `position`
    glm::vec3 position{0.f};           // world position, used in proportion to spatialBlend
    float minDistance = 1.f;           // full volume inside this distance…
    float maxDistance = 500.f;         // …then inverse-distance roll-off until this one
    bool ignoreListenerPause = false;  // keeps playing through SetGlobalPause (menu sounds)
};

// Where the listener stands and which way it faces; the three axes come from its transform,
// so nothing here assumes a handedness.
struct ListenerPose {
    glm::vec3 position{0.f};
    glm::vec3 forward{0.f, 0.f, -1.f};
    glm::vec3 up{0.f, 1.f, 0.f};
    glm::vec3 right{1.f, 0.f, 0.f};
};

// What a voice is doing, for tools and tests.
struct VoiceInfo {
    VoiceId id = kNoVoice;
    AudioClipPtr clip;
    VoiceParams params;
    float time = 0.f;      // seconds into the clip
    bool paused = false;   // paused on its own (not by the global pause)
    bool playing = false;  // as IsPlaying
};

struct AudioDeviceOptions {
    bool forceNull = false;  // --headless: no sound output even where a device exists
    std::string deviceName;  // empty: the system's default output
    int maxVoices = 32;      // voices sounding at once; the oldest one-off sound gives way
};

class AudioDevice {
  public:
    // Opens OpenAL; where no device opens, logs one line and returns the null device.
    static std::unique_ptr<AudioDevice> Create(const AudioDeviceOptions& options = {});
    static std::unique_ptr<AudioDevice> CreateNull(int maxVoices = 32);

    virtual ~AudioDevice() = default;
    virtual std::string_view name() const = 0;
    virtual bool isNull() const = 0;

    // Starts `clip` at `startTime` seconds. kNoVoice when the clip is null or every voice is
    // taken by a looping sound. Every voice frees itself when it ends or is stopped, so a
    // one-shot is simply a voice whose id nobody keeps.
    virtual VoiceId Play(AudioClipPtr clip, const VoiceParams& params, float startTime = 0.f) = 0;
    VoiceId PlayOneShot(AudioClipPtr clip, const VoiceParams& params = {}) {
        return Play(std::move(clip), params);
    }
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // Holds a voice where it is (it stays allocated); false resumes it.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Volume, pitch, loop and placement of a running voice.
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;
    virtual void SetTime(VoiceId voice, float seconds) = 0;

    // True while the voice sounds, or would sound but for the global pause. False once it has
    // ended, been stopped, or while it is paused on its own.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into its clip; 0 for a voice that no longer exists.
    virtual float Time(VoiceId voice) const = 0;
    virtual std::optional<VoiceInfo> Info(VoiceId voice) const = 0;
    virtual std::vector<VoiceInfo> Voices() const = 0;
    std::size_t voiceCount() const { return Voices().size(); }

    virtual void SetListener(const ListenerPose& pose) = 0;
    const ListenerPose& listener() const { return listener_; }
    // Holds every voice (except those that ignore it) without losing its place.
    virtual void SetGlobalPause(bool paused) = 0;
    bool globalPause() const { return globalPause_; }
    virtual void SetMasterVolume(float volume) = 0;
    float masterVolume() const { return masterVolume_; }

    // Once a frame with the real (unscaled) frame time: advances clocks, frees ended voices.
    virtual void Update(float unscaledDt) = 0;
    // Called as a frame begins (before its game code). Voices started after it and before the
    // next Update began during that frame, so that Update does not age them by the frame's
    // whole delta; voices started between frames are aged as usual.
    virtual void MarkFrameStart() {}

  protected:
    static float ClampVolume(float v) { return v > 1.f ? 1.f : (v > 0.f ? v : 0.f); }
    // Where SetTime past the end puts a voice: on its last sample.
    static double LastSampleTime(const AudioClip& clip) {
        return clip.frames() ? double(clip.frames() - 1) / clip.frequency() : 0.0;
    }
    static constexpr float kMaxPitch = 16.f;
    static float ClampPitch(float p) { return p > kMaxPitch ? kMaxPitch : (p > 0.f ? p : 0.f); }

    ListenerPose listener_;
    bool globalPause_ = false;
    float masterVolume_ = 1.f;
};

}  // namespace engine

#pragma once
// Sound through OpenAL Soft. Voices borrow sources from a pool of at most maxVoices; an
// ended voice gives its source back on the next Update. Clips are uploaded once per clip and
// the buffer is dropped when the clip is gone. All sources are placed relative to the
// listener (computed here), which is how the spatial blend is applied.
#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <unordered_map>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

class OpenALAudioDevice final : public AudioDevice {
  public:
    // Null when no device or context opens; `error` says why in a few words.
    static std::unique_ptr<OpenALAudioDevice> Open(const std::string& deviceName, int maxVoices,
                                                   std::string* error);
    ~OpenALAudioDevice() override;
    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    std::string_view name() const override { return name_; }
    bool isNull() const override { return false; }

    VoiceId Play(AudioClipPtr clip, const VoiceParams& params, float startTime = 0.f) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    void SetTime(VoiceId voice, float seconds) override;

    bool IsPlaying(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    std::optional<VoiceInfo> Info(VoiceId voice) const override;
    std::vector<VoiceInfo> Voices() const override;

    void SetListener(const ListenerPose& pose) override;
    void SetGlobalPause(bool paused) override;
    void SetMasterVolume(float volume) override;

    void Update(float unscaledDt) override;

    // Sources made so far (the pool never holds more than maxVoices).
    std::size_t sourceCount() const { return sourceCount_; }
    std::size_t bufferCount() const { return buffers_.size(); }

  private:
    OpenALAudioDevice(ALCdevice* device, ALCcontext* context, int maxVoices);

    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        ALuint source = 0;
        bool paused = false;
        float pendingOffset = 0.f;  // where a source still in AL_INITIAL will start
    };
    struct Buffer {
        ALuint buffer = 0;
        std::weak_ptr<const AudioClip> clip;
    };

    bool HeldByGlobalPause(const Voice& v) const {
        return globalPause_ && !v.params.ignoreListenerPause;
    }
    ALint State(const Voice& v) const;
    ALuint BufferFor(const AudioClipPtr& clip);
    ALuint AcquireSource();
    void Release(Voice& v);
    void Apply(const Voice& v);
    void Place(const Voice& v);
    VoiceInfo Describe(VoiceId id, const Voice& v) const;

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    int maxVoices_;
    std::map<VoiceId, Voice> voices_;  // ordered by id, i.e. by age
    VoiceId nextId_ = 1;
    std::vector<ALuint> freeSources_;
    std::size_t sourceCount_ = 0;
    std::unordered_map<std::uint64_t, Buffer> buffers_;  // by clip id
};

}  // namespace engine

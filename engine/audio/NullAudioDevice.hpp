#pragma once
// No output, same behaviour: each voice's clock advances by dt × pitch per Update, one-off
// voices end at the clip's end, looping ones wrap, held voices keep their place.
#include <map>

#include "engine/audio/AudioDevice.hpp"

namespace engine {

class NullAudioDevice final : public AudioDevice {
  public:
    explicit NullAudioDevice(int maxVoices = 32);

    std::string_view name() const override { return "null"; }
    bool isNull() const override { return true; }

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

    void SetListener(const ListenerPose& pose) override { listener_ = pose; }
    void SetGlobalPause(bool paused) override { globalPause_ = paused; }
    void SetMasterVolume(float volume) override { masterVolume_ = ClampVolume(volume); }

    void Update(float unscaledDt) override;
    void MarkFrameStart() override { freshFrom_ = nextId_; }

  private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        double time = 0.0;  // double so long loops and tiny pitches do not drift
        bool paused = false;
    };
    VoiceInfo Describe(VoiceId id, const Voice& v) const;

    std::map<VoiceId, Voice> voices_;  // ordered by id, i.e. by age
    VoiceId nextId_ = 1;
    static constexpr VoiceId kNoFreshVoices = ~VoiceId{0};
    VoiceId freshFrom_ = kNoFreshVoices;  // voices from this id on started this frame
    int maxVoices_;
};

}  // namespace engine

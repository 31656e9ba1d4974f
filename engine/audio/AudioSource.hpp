#pragma once
// Plays clips from a game object, like a usual engine's audio source: one main voice (Play,
// Stop, Pause) plus any number of one-shots. A 3D sound follows its object every frame; when
// the source is disabled or destroyed, everything it plays stops.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

class AudioSource : public Behaviour {
  public:
    AudioClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnAwake = true;   // plays whenever the source becomes enabled
    bool mute = false;         // silent, but keeps time
    float spatialBlend = 0.f;  // 0: 2D, 1: 3D at the object's position
    float minDistance = 1.f;
    float maxDistance = 500.f;
    bool ignoreListenerPause = false;

    // Starts the clip from the beginning (or from `time` if it was set while stopped).
    void Play();
    void Stop();  // the main voice and every one-shot
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.f);
    // A fire-and-forget 3D sound at a point, with no object to carry it.
    static void PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume = 1.f);

    // True while the main voice or a one-shot sounds, or is held only by AudioListener::pause.
    bool isPlaying() const;
    // Seconds into the main voice's clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<AudioSource>& t);

    // The enabled sources, for the audio system's per-frame pass.
    static const std::vector<AudioSource*>& live();
    // Pushes volume, pitch, loop and the object's position to the voices; forgets ended ones.
    void SyncVoices(AudioDevice& device);

  private:
    VoiceParams Params(float volumeScale) const;

    VoiceId voice_ = kNoVoice;
    std::vector<VoiceId> oneShots_;
    std::vector<float> oneShotScales_;
    float startTime_ = 0.f;
    bool paused_ = false;
};

}  // namespace engine

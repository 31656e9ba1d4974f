/*
 * Plays a component's sounds through the audio device. voice_ is the main sound started by Play,
 * while oneShots_ and oneShotScales_ are parallel lists of overlapping sounds and their volume
 * scales. Starting a sound goes through DeviceToPlay, which may bring up the audio system; the
 * other calls use DeviceIfAny and cope with there being none. SyncVoices sends the current
 * settings to running voices and drops the ids of ended ones.
 */
#include "engine/audio/AudioSource.hpp"

#include <algorithm>

#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {
std::vector<AudioSource*>& Enabled() {
    static std::vector<AudioSource*> sources;
    return sources;
}
// The device, where an audio system exists; stopping never makes one.
AudioDevice* DeviceIfAny() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->device() : nullptr;
}
// The device for starting a sound, with the listener's pause and volume already applied so a
// sound started under the pause waits from its first sample.
AudioDevice* DeviceToPlay() {
    AudioSystem* system = AudioSystem::Ensure();
    if (!system) return nullptr;
    system->ApplyListenerSettings();
    return &system->device();
}
}  // namespace

const std::vector<AudioSource*>& AudioSource::live() {
    return Enabled();
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
}

// Leaves `loop` false, so one-shots end by themselves; Play and SyncVoices set it for the main
// voice.
VoiceParams AudioSource::Params(float volumeScale) const {
    VoiceParams p;
    // Muting only sets the volume to zero, so the voice keeps its place and can be heard again
    // mid-clip.
    p.volume = mute ? 0.f : volume * volumeScale;
    p.pitch = pitch;
    p.spatialBlend = spatialBlend;
    p.position = transform().position();
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.ignoreListenerPause = ignoreListenerPause;
    return p;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    AudioDevice* device = DeviceToPlay();
    if (!device) return;
    // Restarting replaces the main voice, so a source has at most one; one-shots play on.
    if (voice_ != kNoVoice) device->Stop(voice_);
    VoiceParams p = Params(1.f);
    p.loop = loop;
    voice_ = device->Play(clip, p, startTime_);
    // The start time set by SetTime serves one Play; the next begins at zero.
    startTime_ = 0.f;
    paused_ = false;
    // paused_ covers the whole source, so clearing it must also release the one-shots held by
    // Pause.
    for (VoiceId v : oneShots_) device->SetPaused(v, false);
}

void AudioSource::Stop() {
    // The state is reset even without a device, so a start time still waiting is dropped too.
    startTime_ = 0.f;
    paused_ = false;
    if (AudioDevice* device = DeviceIfAny()) {
        device->Stop(voice_);
        for (VoiceId v : oneShots_) device->Stop(v);
    }
    voice_ = kNoVoice;
    oneShots_.clear();
    oneShotScales_.clear();
}

void AudioSource::Pause() {
    AudioDevice* device = DeviceIfAny();
    // Pausing a silent source does nothing, so a one-shot started afterwards is not held.
    if (!device || paused_ || !isPlaying()) return;
    paused_ = true;
    device->SetPaused(voice_, true);
    for (VoiceId v : oneShots_) device->SetPaused(v, true);
}

void AudioSource::UnPause() {
    AudioDevice* device = DeviceIfAny();
    if (!device || !paused_) return;
    paused_ = false;
    device->SetPaused(voice_, false);
    for (VoiceId v : oneShots_) device->SetPaused(v, false);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot) return;
    AudioDevice* device = DeviceToPlay();
    if (!device) return;
    const VoiceId v = device->Play(std::move(oneShot), Params(volumeScale));
    if (v == kNoVoice) return;
    // A one-shot started on a paused source waits with the others until UnPause or Play.
    if (paused_) device->SetPaused(v, true);
    oneShots_.push_back(v);
    oneShotScales_.push_back(volumeScale);
}

// No source keeps this voice's id, so it plays to its end at a fixed position, and Stop on a
// source does not reach it.
void AudioSource::PlayClipAtPoint(AudioClipPtr clip, Vector3 position, float volume) {
    AudioDevice* device = DeviceToPlay();
    if (!device || !clip) return;
    VoiceParams p;
    p.volume = volume;
    p.spatialBlend = 1.f;
    p.position = position;
    device->Play(std::move(clip), p);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* device = DeviceIfAny();
    if (!device) return false;
    if (device->IsPlaying(voice_)) return true;
    // One-shots count as well, so a source whose main clip has ended can still be playing.
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [device](VoiceId v) { return device->IsPlaying(v); });
}

float AudioSource::time() const {
    const AudioDevice* device = DeviceIfAny();
    // Info tells whether the voice still exists. Without that test an ended voice would read as 0
    // and hide the waiting start time.
    if (device && device->Info(voice_)) return device->Time(voice_);
    return startTime_;
}

void AudioSource::SetTime(float seconds) {
    AudioDevice* device = DeviceIfAny();
    if (device && device->Info(voice_))
        device->SetTime(voice_, seconds);
    else
        startTime_ = std::max(0.f, seconds);  // where the next Play starts
}

void AudioSource::SyncVoices(AudioDevice& device) {
    if (voice_ != kNoVoice) {
        if (device.Info(voice_)) {
            VoiceParams p = Params(1.f);
            p.loop = loop;
            device.SetParams(voice_, p);
        } else {
            voice_ = kNoVoice;  // ended on its own
        }
    }
    for (std::size_t i = 0; i < oneShots_.size();) {
        if (device.Info(oneShots_[i])) {
            // Each one-shot keeps its own scale: volume 0.8 with scale 0.5 plays at 0.4, and
            // follows later changes to volume.
            device.SetParams(oneShots_[i], Params(oneShotScales_[i]));
            ++i;
        } else {
            // Both lists lose the same index to stay matched, and `i` stays put because the next
            // entry has moved into its place.
            oneShots_.erase(oneShots_.begin() + std::ptrdiff_t(i));
            oneShotScales_.erase(oneShotScales_.begin() + std::ptrdiff_t(i));
        }
    }
}

void AudioSource::OnEnable() {
    Enabled().push_back(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    std::erase(Enabled(), this);
    Stop();
}

void AudioSource::OnDestroy() {
    // If OnDisable has already run, this finds nothing to erase and Stop has no voices left to
    // end.
    std::erase(Enabled(), this);
    Stop();
}

}  // namespace engine

LONGSHOT_COMPONENT_NAMED(engine::AudioSource, engine::Behaviour, "AudioSource")

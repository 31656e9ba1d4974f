/*
 * Simulates playback with clocks alone: voices sit in a map under rising ids, Play adds them, and
 * Update moves their times and erases those that end. An id missing from the map belongs to a
 * voice that ended, was stopped or gave way, so calls given such an id do nothing or return an
 * empty answer. MarkFrameStart, called before a frame's Play calls, keeps the new voices out of
 * that frame's Update.
 */
#include "engine/audio/NullAudioDevice.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioDevice::NullAudioDevice(int maxVoices) : maxVoices_(maxVoices > 0 ? maxVoices : 1) {}

VoiceId NullAudioDevice::Play(AudioClipPtr clip, const VoiceParams& params, float startTime) {
    if (!clip || clip->frames() == 0) return kNoVoice;
    if (static_cast<int>(voices_.size()) >= maxVoices_) {
        // Same rule as the OpenAL pool: the oldest one-off sound gives way.
        auto victim = voices_.begin();
        while (victim != voices_.end() && victim->second.params.loop) ++victim;
        if (victim == voices_.end()) return kNoVoice;
        voices_.erase(victim);
    }
    Voice v;
    v.clip = std::move(clip);
    v.params = params;
    v.params.volume = ClampVolume(params.volume);
    v.params.pitch = ClampPitch(params.pitch);
    const double length = v.clip->lengthSeconds();
    // For a 2 s clip, a start of 2.5 clamps to 2: a one-off is refused with kNoVoice, while a loop
    // begins at 0.
    v.time = std::clamp(double(startTime), 0.0, length);
    if (v.time >= length) {
        if (!v.params.loop) return kNoVoice;  // started past its end: over at once
        v.time = 0.0;
    }
    const VoiceId id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void NullAudioDevice::StopAll() {
    voices_.clear();
}

void NullAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.params = params;
    it->second.params.volume = ClampVolume(params.volume);
    it->second.params.pitch = ClampPitch(params.pitch);
}

void NullAudioDevice::SetTime(VoiceId voice, float seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.time = std::clamp(double(seconds), 0.0, LastSampleTime(*it->second.clip));
}

// Looks at the voice's own pause only, so one held by the global pause still counts as playing.
bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && !it->second.paused;
}

float NullAudioDevice::Time(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.f : static_cast<float>(it->second.time);
}

VoiceInfo NullAudioDevice::Describe(VoiceId id, const Voice& v) const {
    return VoiceInfo{id, v.clip, v.params, static_cast<float>(v.time), v.paused, !v.paused};
}

std::optional<VoiceInfo> NullAudioDevice::Info(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return Describe(it->first, it->second);
}

std::vector<VoiceInfo> NullAudioDevice::Voices() const {
    std::vector<VoiceInfo> out;
    out.reserve(voices_.size());
    for (const auto& [id, v] : voices_) out.push_back(Describe(id, v));
    return out;
}

void NullAudioDevice::Update(float unscaledDt) {
    // The mark serves one Update, even one with no time to add. If nextId_ was 7 at the mark,
    // voices 7 and up skip this step instead of being moved on by a whole frame.
    const VoiceId freshFrom = freshFrom_;
    freshFrom_ = kNoFreshVoices;
    if (!(unscaledDt > 0.f)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.paused || (globalPause_ && !v.params.ignoreListenerPause) || it->first >= freshFrom) {
            ++it;
            continue;
        }
        v.time += double(unscaledDt) * v.params.pitch;
        const double length = v.clip->lengthSeconds();
        if (v.time < length) {
            ++it;
        } else if (v.params.loop) {
            // fmod also handles a step longer than the clip: 2.5 s in a 1 s loop lands at 0.5.
            v.time = std::fmod(v.time, length);
            ++it;
        } else {
            it = voices_.erase(it);  // ended: the voice frees itself
        }
    }
}

}  // namespace engine

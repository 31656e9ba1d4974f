/*
 * Plays clips through one OpenAL device and context, which Open creates and the destructor tears
 * down. Play gets a buffer from BufferFor and a source from AcquireSource and records a voice,
 * which later calls find by its id. OpenAL's own source state tells whether a voice has ended;
 * Update returns ended sources to the pool and then frees unused buffers. A voice can be held by
 * its own pause or by the global one, and sounds only when neither applies.
 */
#include "engine/audio/OpenALAudioDevice.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

// The sound libraries under OpenAL print their own complaints to stderr while probing for a
// device. The engine reports the outcome in one line of its own, so keep theirs out of it.
class QuietStderr {
  public:
    // Redirects at descriptor level, because other libraries do not write through the engine's
    // streams. The flush comes first so that text already buffered still reaches the real stderr.
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Without a saved copy there would be no way back, so stderr is then left alone.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(const std::string& deviceName,
                                                           int maxVoices, std::string* error) {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
        if (device) context = alcCreateContext(device, nullptr);
    }
    if (!device) {
        if (error)
            *error = deviceName.empty()
                         ? "no sound device could be opened"
                         : "the sound device '" + deviceName + "' could not be opened";
        return nullptr;
    }
    if (!context || !alcMakeContextCurrent(context)) {
        // The context goes before its device, since a device with a live context cannot be closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the sound device opened but gave no playback context";
        return nullptr;
    }
    return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context, maxVoices));
}

// Needs the context to be current already, as the al calls below act on the current one.
OpenALAudioDevice::OpenALAudioDevice(ALCdevice* device, ALCcontext* context, int maxVoices)
    : device_(device), context_(context), maxVoices_(maxVoices > 0 ? maxVoices : 1) {
    const ALCchar* entry = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = entry ? entry : "OpenAL";
    // Roll-off like a usual engine's default: full volume inside minDistance, inverse-distance
    // fall-off, no further change past maxDistance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // Sources are placed relative to the listener, so the listener itself never moves.
    alListener3f(AL_POSITION, 0.f, 0.f, 0.f);
    // The first three numbers are the forward vector (-z), the last three the up vector (+y);
    // Place produces positions in this same frame.
    const ALfloat orientation[6] = {0.f, 0.f, -1.f, 0.f, 1.f, 0.f};
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, masterVolume_);
}

OpenALAudioDevice::~OpenALAudioDevice() {
    // StopAll puts the voices' sources into freeSources_, so one delete covers the pool. Sources
    // go before buffers, because a buffer still attached to a source cannot be deleted.
    StopAll();
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

ALuint OpenALAudioDevice::BufferFor(const AudioClipPtr& clip) {
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
    // Clears an older error, so that the check below speaks for alGenBuffers alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    const std::vector<std::int16_t> pcm = clip->ToPcm16();
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // The entry holds the clip weakly; a strong pointer here would keep it from expiring, and
    // Update could not free the buffer.
    buffers_.emplace(clip->id(), Buffer{buffer, clip});
    return buffer;
}

// Tries a free source from the pool, then a new one while below maxVoices_, then one taken from
// another voice. Returns 0 when there is no non-looping voice to take it from.
ALuint OpenALAudioDevice::AcquireSource() {
    if (!freeSources_.empty()) {
        const ALuint s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (static_cast<int>(sourceCount_) < maxVoices_) {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() == AL_NO_ERROR) {
            ++sourceCount_;
            return s;
        }
        maxVoices_ = static_cast<int>(sourceCount_);  // the device has no more to give
    }
    // Pool exhausted: the oldest one-off sound gives way, as on the null device.
    auto victim = voices_.begin();
    while (victim != voices_.end() && victim->second.params.loop) ++victim;
    // The map is ordered by id, so the first match is the oldest: with voices 3 (looping), 5 and
    // 8, voice 5 ends and its id is no longer found.
    if (victim == voices_.end()) return 0;
    Release(victim->second);
    voices_.erase(victim);
    const ALuint s = freeSources_.back();
    freeSources_.pop_back();
    return s;
}

// The source must be stopped before its buffer can be detached. The caller still has to erase the
// voice, since its source is now 0.
void OpenALAudioDevice::Release(Voice& v) {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);  // lets the clip's buffer be deleted later
    freeSources_.push_back(v.source);
    v.source = 0;
}

// Scales the offset from the listener by the blend: a sound 10 units ahead with blend 0.5 is
// placed at (0, 0, -5). With blend 0 it sits on the listener and gets no distance fall-off.
void OpenALAudioDevice::Place(const Voice& v) {
    const float blend = std::clamp(v.params.spatialBlend, 0.f, 1.f);
    glm::vec3 rel(0.f);
    if (blend > 0.f) {
        const glm::vec3 d = v.params.position - listener_.position;
        // Listener space as OpenAL sees it: x right, y up, looking down -z.
        rel = glm::vec3(glm::dot(d, listener_.right), glm::dot(d, listener_.up),
                        -glm::dot(d, listener_.forward)) *
              blend;
    }
    alSource3f(v.source, AL_POSITION, rel.x, rel.y, rel.z);
}

void OpenALAudioDevice::Apply(const Voice& v) {
    alSourcef(v.source, AL_GAIN, v.params.volume);
    alSourcef(v.source, AL_PITCH, v.params.pitch);
    alSourcei(v.source, AL_LOOPING, v.params.loop ? AL_TRUE : AL_FALSE);
    // The floor keeps the reference distance above zero, and the maximum is raised to it if
    // smaller: minDistance 5 with maxDistance 3 gives 5 for both.
    alSourcef(v.source, AL_REFERENCE_DISTANCE, std::max(v.params.minDistance, 0.001f));
    alSourcef(v.source, AL_MAX_DISTANCE,
              std::max(v.params.maxDistance, std::max(v.params.minDistance, 0.001f)));
    // With factor 1 the gain between the two distances is minDistance / distance, so minDistance 2
    // heard from 8 units gives 0.25.
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.f);
    Place(v);
}

VoiceId OpenALAudioDevice::Play(AudioClipPtr clip, const VoiceParams& params, float startTime) {
    if (!clip || clip->frames() == 0) return kNoVoice;
    const double length = clip->lengthSeconds();
    double start = std::clamp(double(startTime), 0.0, length);
    // A 2 second clip asked to start at 5 is clamped to 2, its end. A one-off then has nothing
    // left to play, while a loop begins again from 0.
    if (start >= length) {
        if (!params.loop) return kNoVoice;
        start = 0.0;
    }
    const ALuint buffer = BufferFor(clip);
    if (!buffer) {
        LogWarning("audio: could not upload '{}' to the sound device", clip->name());
        return kNoVoice;
    }
    const ALuint source = AcquireSource();
    if (!source) return kNoVoice;

    Voice v;
    v.clip = std::move(clip);
    v.params = params;
    v.params.volume = ClampVolume(params.volume);
    v.params.pitch = ClampPitch(params.pitch);
    v.source = source;
    v.pendingOffset = static_cast<float>(start);
    alSourceRewind(source);  // back to AL_INITIAL from whatever it last did
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    Apply(v);
    alSourcef(source, AL_SEC_OFFSET, v.pendingOffset);
    // Under the global pause the source waits in its initial state and starts on resume.
    if (!HeldByGlobalPause(v)) alSourcePlay(source);
    const VoiceId id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void OpenALAudioDevice::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
}

void OpenALAudioDevice::StopAll() {
    for (auto& [id, v] : voices_) Release(v);
    voices_.clear();
}

ALint OpenALAudioDevice::State(const Voice& v) const {
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state;
}

void OpenALAudioDevice::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.paused == paused) return;
    Voice& v = it->second;
    // The flag is kept even when the source state does not change: a voice still in AL_INITIAL
    // under the global pause is marked here, and SetGlobalPause then skips it on resume.
    v.paused = paused;
    const ALint state = State(v);
    if (paused && state == AL_PLAYING) alSourcePause(v.source);
    if (!paused && !HeldByGlobalPause(v) && (state == AL_PAUSED || state == AL_INITIAL))
        alSourcePlay(v.source);
}

void OpenALAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // ignoreListenerPause can change with the new parameters, so the hold is worked out before and
    // after the assignment. A changed hold pauses or starts the source at once, unless the voice
    // has its own pause.
    const bool wasHeld = HeldByGlobalPause(v);
    v.params = params;
    v.params.volume = ClampVolume(params.volume);
    v.params.pitch = ClampPitch(params.pitch);
    Apply(v);
    if (wasHeld != HeldByGlobalPause(v) && !v.paused) {
        const ALint state = State(v);
        if (wasHeld && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.source);
        if (!wasHeld && state == AL_PLAYING) alSourcePause(v.source);
    }
}

void OpenALAudioDevice::SetTime(VoiceId voice, float seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    v.pendingOffset = static_cast<float>(std::clamp(double(seconds), 0.0, LastSampleTime(*v.clip)));
    alSourcef(v.source, AL_SEC_OFFSET, v.pendingOffset);
}

bool OpenALAudioDevice::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    // A voice under the global pause still counts as playing, because its state is paused or
    // initial rather than stopped.
    return it != voices_.end() && !it->second.paused && State(it->second) != AL_STOPPED;
}

float OpenALAudioDevice::Time(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return 0.f;
    const ALint state = State(it->second);
    if (state == AL_STOPPED) return 0.f;
    // A source that has not started yet reports 0; it will start where it was told to.
    if (state == AL_INITIAL) return it->second.pendingOffset;
    ALfloat offset = 0.f;
    alGetSourcef(it->second.source, AL_SEC_OFFSET, &offset);
    return offset;
}

VoiceInfo OpenALAudioDevice::Describe(VoiceId id, const Voice& v) const {
    return VoiceInfo{id, v.clip, v.params, Time(id), v.paused, IsPlaying(id)};
}

std::optional<VoiceInfo> OpenALAudioDevice::Info(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || State(it->second) == AL_STOPPED) return std::nullopt;
    return Describe(it->first, it->second);
}

std::vector<VoiceInfo> OpenALAudioDevice::Voices() const {
    std::vector<VoiceInfo> out;
    for (const auto& [id, v] : voices_)
        if (State(v) != AL_STOPPED) out.push_back(Describe(id, v));
    return out;
}

void OpenALAudioDevice::SetListener(const ListenerPose& pose) {
    // Stored first because Place reads listener_. Voices with blend 0 sit on the listener and need
    // no move.
    listener_ = pose;
    for (const auto& [id, v] : voices_)
        if (v.params.spatialBlend > 0.f) Place(v);
}

void OpenALAudioDevice::SetGlobalPause(bool paused) {
    if (paused == globalPause_) return;
    globalPause_ = paused;
    for (auto& [id, v] : voices_) {
        // Voices paused on their own keep waiting after a resume.
        if (v.paused || v.params.ignoreListenerPause) continue;
        const ALint state = State(v);
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.source);
    }
}

void OpenALAudioDevice::SetMasterVolume(float volume) {
    masterVolume_ = ClampVolume(volume);
    alListenerf(AL_GAIN, masterVolume_);
}

void OpenALAudioDevice::Update(float /*unscaledDt: OpenAL keeps its own clock*/) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (State(it->second) == AL_STOPPED) {
            Release(it->second);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // Buffers of clips nobody holds any more (no voice does either: voices keep their clip).
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Runs after the voice sweep, so a clip whose last owner was an ended voice has expired by
        // now and its buffer is freed in the same call. Release has already detached it from the
        // source.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

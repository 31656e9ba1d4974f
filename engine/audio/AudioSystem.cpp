/*
 * Drives one audio device from the engine's frame callbacks. OnFrameStart marks the frame on the
 * device; OnAfterLateUpdate then applies pause and volume, passes on the active listener's pose,
 * lets the live sources sync their voices and finally advances the device. A static pointer to the
 * current system is shared by construction, Install and Ensure.
 */
#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : AudioDevice::CreateNull()) {
    order = kOrder;
    AudioListener::pause = false;
    AudioListener::volume = 1.f;
    current_ = this;
}

// Clears the pointer only while it still names this system, since one constructed later has
// already taken it over.
AudioSystem::~AudioSystem() {
    if (current_ == this) current_ = nullptr;
}

AudioSystem& AudioSystem::Install(Engine& engine, const AudioDeviceOptions& options) {
    if (auto* existing = engine.GetSystem<AudioSystem>()) {
        existing->SetDevice(AudioDevice::Create(options));
        current_ = existing;
        return *existing;
    }
    return engine.AddSystem<AudioSystem>(AudioDevice::Create(options));
}

AudioSystem* AudioSystem::Ensure() {
    if (current_) return current_;
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    if (auto* existing = engine->GetSystem<AudioSystem>()) return current_ = existing;
    // Made on demand mid-game: keep whatever pause and volume the game already chose.
    const bool pause = AudioListener::pause;
    const float volume = AudioListener::volume;
    // The constructor resets both statics to off and 1, so the copies must be taken before this
    // call and written back after it.
    AudioSystem& system = engine->AddSystem<AudioSystem>();
    AudioListener::pause = pause;
    AudioListener::volume = volume;
    return &system;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_->StopAll();
    // Null becomes the null device here as in the constructor, which lets the other methods use
    // device_ unchecked.
    device_ = device ? std::move(device) : AudioDevice::CreateNull();
}

void AudioSystem::ApplyListenerSettings() {
    if (device_->globalPause() != AudioListener::pause)
        device_->SetGlobalPause(AudioListener::pause);
    if (device_->masterVolume() != AudioListener::volume)
        device_->SetMasterVolume(AudioListener::volume);
}

void AudioSystem::OnFrameStart() {
    device_->MarkFrameStart();
}

void AudioSystem::OnAfterLateUpdate() {
    ApplyListenerSettings();
    if (const AudioListener* listener = AudioListener::active())
        device_->SetListener(listener->pose());
    // A copy: a source's sync never enables or disables sources, but stay safe if it did.
    const std::vector<AudioSource*> sources = AudioSource::live();
    for (AudioSource* s : sources) s->SyncVoices(*device_);
    device_->Update(Time::unscaledDeltaTime);
}

}  // namespace engine

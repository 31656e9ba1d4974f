/*
 * Picks the sound output: the null device when forced, otherwise OpenAL, and the null device again
 * with a warning if that does not open. Callers therefore get a device in every case and need no
 * null check.
 */
#include "engine/audio/AudioDevice.hpp"

#include "engine/audio/NullAudioDevice.hpp"
#include "engine/audio/OpenALAudioDevice.hpp"
#include "engine/core/Log.hpp"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::CreateNull(int maxVoices) {
    return std::make_unique<NullAudioDevice>(maxVoices);
}

std::unique_ptr<AudioDevice> AudioDevice::Create(const AudioDeviceOptions& options) {
    if (options.forceNull) return CreateNull(options.maxVoices);
    std::string error;
    if (auto device = OpenALAudioDevice::Open(options.deviceName, options.maxVoices, &error)) {
        Log("audio: playing through {}", device->name());
        return device;
    }
    LogWarning("audio: {}; the game runs without sound", error);
    return CreateNull(options.maxVoices);
}

}  // namespace engine

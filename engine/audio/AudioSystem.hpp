#pragma once
// Hooks the audio device into the frame: after LateUpdate it applies the listener's pause and
// volume, moves the listener and the 3D sources to where their objects ended up, and advances
// the device by the frame's unscaled delta (sound keeps real time through slow motion).
#include <memory>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/EngineSystem.hpp"

namespace engine {

class Engine;

class AudioSystem final : public EngineSystem {
  public:
    static constexpr int kOrder = 1000;  // after animation and tweens have moved things

    // Null `device` means the null device. A new system starts with AudioListener::pause off
    // and its volume at 1.
    explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioSystem() override;

    // Adds the audio system to `engine` with a device made from `options` (or swaps the
    // device of the system it already has).
    static AudioSystem& Install(Engine& engine, const AudioDeviceOptions& options = {});
    // The running engine's audio system, or null.
    static AudioSystem* Current() { return current_; }
    // The running engine's audio system; one on the null device is added where none is, so
    // sources work in any engine. Null only when no engine runs.
    static AudioSystem* Ensure();

    AudioDevice& device() { return *device_; }
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Applies AudioListener::pause and volume now (sources call it before they play).
    void ApplyListenerSettings();

    void OnFrameStart() override;
    void OnAfterLateUpdate() override;

  private:
    std::unique_ptr<AudioDevice> device_;
    static inline AudioSystem* current_ = nullptr;
};

}  // namespace engine

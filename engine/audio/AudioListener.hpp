#pragma once
// Where the player hears from; its pose follows its object. The global pause and master
// volume live here as statics, like a usual engine's listener.
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

class AudioListener : public Behaviour {
  public:
    // Holds every sound in place (isPlaying stays true) except sources that ignore it.
    static inline bool pause = false;
    // Master volume, 0..1.
    static inline float volume = 1.f;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<AudioListener>&) {}

    // The pose of the listener that hears: the first enabled one.
    static AudioListener* active();
    ListenerPose pose() const;
};

}  // namespace engine

/*
 * Keeps the enabled listeners in the order they were enabled and lets the front one hear. When
 * that one is disabled the next takes over, and enabling it again puts it at the back.
 */
#include "engine/audio/AudioListener.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"

namespace engine {
namespace {
// A local static is built on first use, so it does not depend on initialisation order.
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
}  // namespace

void AudioListener::OnEnable() {
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}

AudioListener* AudioListener::active() {
    return Enabled().empty() ? nullptr : Enabled().front();
}

ListenerPose AudioListener::pose() const {
    const Transform& t = transform();
    ListenerPose p;
    p.position = t.position();
    p.forward = t.forward();
    p.up = t.up();
    p.right = t.right();
    return p;
}

}  // namespace engine

LONGSHOT_COMPONENT_NAMED(engine::AudioListener, engine::Behaviour, "AudioListener")

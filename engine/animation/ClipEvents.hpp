#pragma once
// Delivery of clip events collected during a frame's sampling.
#include <vector>

#include "engine/animation/AnimationClip.hpp"

namespace engine {

class GameObject;

// Calls each event's method on `target` like SendMessage, in order, and empties `events`. The
// events are copied first, as a handler may change the clips or destroy the object.
void SendClipEvents(GameObject& target, std::vector<const AnimationEvent*>& events);

}  // namespace engine

/*
 * Copies each event's method name and argument, empties the caller's list, then sends them in
 * order, fetching the target again before each call so that delivery ends once a handler has
 * destroyed it.
 */
#include "engine/animation/ClipEvents.hpp"

#include <string>
#include <utility>

#include "engine/core/GameObject.hpp"

namespace engine {

void SendClipEvents(GameObject& target, std::vector<const AnimationEvent*>& events) {
    if (events.empty()) return;
    std::vector<std::pair<std::string, Value>> calls;
    calls.reserve(events.size());
    for (const AnimationEvent* e : events) calls.emplace_back(e->function, e->parameter.value);
    events.clear();
    Ref<GameObject> ref(&target);
    for (const auto& [function, arg] : calls) {
        GameObject* go = ref.get();
        if (!go) return;
        go->SendMessage(function, arg);
    }
}

}  // namespace engine

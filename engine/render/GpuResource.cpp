/*
 * Hands out resource ids and passes each release to the subscribed listeners, which share one
 * mutex-guarded map.
 */
#include "engine/render/GpuResource.hpp"

#include <atomic>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct Listeners {
    std::mutex mutex;
    std::map<int, std::function<void(ResourceId)>> byId;
    int next = 1;
};

Listeners& TheListeners() {
    // Never destroyed: static meshes may die after main returns.
    static Listeners* listeners = new Listeners();
    return *listeners;
}

}  // namespace

ResourceId NextResourceId() {
    static std::atomic<ResourceId> next{1};
    // Relaxed order is enough: only uniqueness matters, and the atomic add gives that.
    return next.fetch_add(1, std::memory_order_relaxed);
}

int SubscribeResourceReleases(std::function<void(ResourceId)> listener) {
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    int id = l.next++;
    l.byId.emplace(id, std::move(listener));
    return id;
}

void UnsubscribeResourceReleases(int subscription) {
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    l.byId.erase(subscription);
}

void NotifyResourceReleased(ResourceId id) {
    Listeners& l = TheListeners();
    std::lock_guard lock(l.mutex);
    // Runs under the mutex, which is not recursive: a listener must not subscribe, unsubscribe or
    // destroy a resource. In return, no callback is still running once Unsubscribe returns.
    for (auto& [key, listener] : l.byId) listener(id);
}

}  // namespace engine

#pragma once
// Meshes and textures are plain CPU data; a backend keeps GPU copies keyed by a resource id.
// Every mesh or texture gets a fresh id when created (copies too) and announces its id when it
// is destroyed, so a backend can free the GPU copy at once instead of guessing.
#include <cstdint>
#include <functional>

namespace engine {

using ResourceId = std::uint64_t;

// A new id, never 0 and never repeated during the process.
ResourceId NextResourceId();

// Called with the id of every mesh or texture destroyed while the listener is subscribed.
// The callback may run on any thread; keep it short (queue the id).
int SubscribeResourceReleases(std::function<void(ResourceId)> listener);
void UnsubscribeResourceReleases(int subscription);
void NotifyResourceReleased(ResourceId id);

// Base for CPU resources with a GPU twin: holds the id and a version that grows on every
// change, so a backend re-uploads when the version it holds is older.
class GpuResource {
  public:
    GpuResource() : id_(NextResourceId()) {}
    GpuResource(const GpuResource& other) : id_(NextResourceId()), version_(other.version_) {}
    GpuResource& operator=(const GpuResource& other) {
        if (this != &other) version_ = other.version_ + 1;
        return *this;
    }
    ~GpuResource() { NotifyResourceReleased(id_); }

    ResourceId resourceId() const { return id_; }
    std::uint32_t version() const { return version_; }
    // Call after editing the data so the GPU copy is refreshed on the next draw.
    void MarkChanged() { ++version_; }

  private:
    ResourceId id_;
    std::uint32_t version_ = 1;
};

}  // namespace engine

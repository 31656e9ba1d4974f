#pragma once
// Clips by content reference. A clip field in content is either a clip written inline (the
// object format in AnimationClip.hpp) or a string: a clip registered by code under that
// reference (a model importer may register "models/deer.gltf#Run"), something a registered
// resolver can make, or a JSON clip file under the content folder ("animations/bolt.json").
// Each reference is loaded once and shared.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.hpp"

namespace engine {

class AnimationClipLibrary {
  public:
    // Makes a clip for a reference it understands, or returns null and leaves `error` empty
    // when the reference is not its kind (non-empty when it is, but failed).
    using Resolver = std::function<AnimationClipPtr(const std::string& reference,
                                                    const std::filesystem::path& contentRoot,
                                                    std::string* error)>;

    static AnimationClipLibrary& Shared();

    void Add(const std::string& reference, AnimationClipPtr clip);
    void AddResolver(Resolver resolver);
    // Null with the reason in `error` when the reference cannot be resolved.
    AnimationClipPtr TryGet(const std::string& reference, const std::filesystem::path& contentRoot,
                            std::string* error);
    void Clear();  // registered clips and cached files; resolvers stay

    // A clip from its JSON description; fails `ctx` on a bad one. `length` defaults to the last
    // key's time.
    static AnimationClipPtr Read(const json& j, ReadContext& ctx);

  private:
    std::mutex mutex_;
    std::unordered_map<std::string, AnimationClipPtr> registered_;
    std::unordered_map<std::string, AnimationClipPtr> files_;  // by full path
    std::vector<Resolver> resolvers_;
};

// Clip fields: an inline clip object, a reference string, or null / "" for none.
template <>
struct FieldTraits<AnimationClipPtr> {
    static std::string name() { return "AnimationClip"; }
    static void read(AnimationClipPtr& v, const json& j, ReadContext& ctx);
    static void copy(AnimationClipPtr& d, const AnimationClipPtr& s, const CloneMap&) { d = s; }
};

}  // namespace engine

#pragma once
// Clips by content reference: "sounds/shot.ogg" (a path under the content folder) or
// "gen:gunshot" (made in code). Each reference is loaded once and shared afterwards; a
// reference that failed is remembered too, so a bad file logs one error, not one per use.
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.hpp"

namespace engine {

class AudioClipCache {
  public:
    explicit AudioClipCache(std::filesystem::path contentRoot = {});

    // The process-wide cache that components use.
    static AudioClipCache& Shared();

    void setContentRoot(std::filesystem::path root);
    const std::filesystem::path& contentRoot() const { return root_; }

    // Null (with one logged error line naming the reference) when it cannot be loaded.
    AudioClipPtr Get(const std::string& reference);
    // Like Get, without logging; `error` receives the reason. A path is taken under `root`
    // (the content loader passes its own) or under the cache's content root.
    AudioClipPtr TryGet(const std::string& reference, std::string* error);
    AudioClipPtr TryGet(const std::string& reference, const std::filesystem::path& root,
                        std::string* error);

    // Registers a clip under a reference of its own (tests, code-made variants).
    void Put(const std::string& reference, AudioClipPtr clip);
    bool Contains(const std::string& reference) const {
        return clips_.count(Key(reference, root_)) != 0;
    }
    void Clear();

  private:
    struct Entry {
        AudioClipPtr clip;
        std::string error;
    };
    static bool IsGenerated(const std::string& reference);
    // Generated clips by reference, files by their full path, so two roots never mix.
    static std::string Key(const std::string& reference, const std::filesystem::path& root);

    std::filesystem::path root_;
    std::unordered_map<std::string, Entry> clips_;
};

}  // namespace engine

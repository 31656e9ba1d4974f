/*
 * Loads a sound the first time its key is asked for and answers later requests from clips_,
 * remembered failures included. Lookups all end in the TryGet that takes a root; Get adds logging
 * on top. The key decides what counts as the same sound, so Put, Contains and the lookups must all
 * build it through Key.
 */
#include "engine/audio/AudioClipCache.hpp"

#include "engine/audio/ClipGenerators.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {
constexpr std::string_view kGeneratedPrefix = "gen:";
}

AudioClipCache::AudioClipCache(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

AudioClipCache& AudioClipCache::Shared() {
    static AudioClipCache cache;
    return cache;
}

void AudioClipCache::setContentRoot(std::filesystem::path root) {
    // Cached entries stay: files loaded under the old root keep their old keys and are found again
    // if that root returns.
    root_ = std::move(root);
}

bool AudioClipCache::IsGenerated(const std::string& reference) {
    return reference.starts_with(kGeneratedPrefix);
}

std::string AudioClipCache::Key(const std::string& reference, const std::filesystem::path& root) {
    if (IsGenerated(reference) || root.empty()) return reference;
    // Normalising lets different spellings share an entry: under "content", "a/../shot.ogg" and
    // "shot.ogg" both become "content/shot.ogg".
    return (root / reference).lexically_normal().string();
}

void AudioClipCache::Put(const std::string& reference, AudioClipPtr clip) {
    // Replaces whatever the key held, a remembered failure included.
    clips_[Key(reference, root_)] = Entry{std::move(clip), {}};
}

void AudioClipCache::Clear() {
    clips_.clear();
}

AudioClipPtr AudioClipCache::TryGet(const std::string& reference, std::string* error) {
    return TryGet(reference, root_, error);
}

AudioClipPtr AudioClipCache::TryGet(const std::string& reference, const std::filesystem::path& root,
                                    std::string* error) {
    const std::string key = Key(reference, root);
    if (auto it = clips_.find(key); it != clips_.end()) {
        // An entry without a clip is an earlier failure; its stored reason is repeated without
        // trying the load again.
        if (!it->second.clip && error) *error = it->second.error;
        return it->second.clip;
    }
    Entry entry;
    if (IsGenerated(reference)) {
        const std::string_view name = std::string_view(reference).substr(kGeneratedPrefix.size());
        entry.clip = audiogen::Generate(name);
        if (!entry.clip) {
            entry.error = "no generated sound of that name (";
            for (std::size_t i = 0; i < audiogen::Names().size(); ++i)
                entry.error += (i ? ", " : "") + std::string(audiogen::Names()[i]);
            entry.error += ")";
        }
    } else if (reference.empty()) {
        entry.error = "empty sound reference";
    } else {
        entry.clip = AudioClip::LoadFile(key, &entry.error);
    }
    // The reason must be copied out before the entry is moved into the map.
    if (!entry.clip && error) *error = entry.error;
    return clips_.emplace(key, std::move(entry)).first->second.clip;
}

AudioClipPtr AudioClipCache::Get(const std::string& reference) {
    // Has to be asked before TryGet, which stores an entry even when loading fails.
    const bool known = clips_.count(Key(reference, root_)) != 0;
    std::string error;
    AudioClipPtr clip = TryGet(reference, &error);
    if (!clip && !known) LogError("audio: {}: {}", reference, error);
    return clip;
}

}  // namespace engine

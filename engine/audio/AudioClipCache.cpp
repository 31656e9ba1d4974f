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
    if (root == root_) return;
    root_ = std::move(root);
    Clear();  // the same relative path may now name another file
}

void AudioClipCache::Put(const std::string& reference, AudioClipPtr clip) {
    clips_[reference] = Entry{std::move(clip), {}};
}

void AudioClipCache::Clear() {
    clips_.clear();
}

AudioClipPtr AudioClipCache::TryGet(const std::string& reference, std::string* error) {
    if (auto it = clips_.find(reference); it != clips_.end()) {
        if (!it->second.clip && error) *error = it->second.error;
        return it->second.clip;
    }
    Entry entry;
    if (reference.starts_with(kGeneratedPrefix)) {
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
        const std::filesystem::path path = root_ / reference;  // an empty root leaves it as is
        entry.clip = AudioClip::LoadFile(path.string(), &entry.error);
    }
    if (!entry.clip && error) *error = entry.error;
    return clips_.emplace(reference, std::move(entry)).first->second.clip;
}

AudioClipPtr AudioClipCache::Get(const std::string& reference) {
    const bool known = clips_.count(reference) != 0;
    std::string error;
    AudioClipPtr clip = TryGet(reference, &error);
    if (!clip && !known) LogError("audio: {}: {}", reference, error);
    return clip;
}

}  // namespace engine

/*
 * Gets a music clip from the shared cache or from a decode on another thread, then gives it to the
 * audio source on the same object. Awake attaches a cached clip at once or starts the decode,
 * Update polls for the result, and OnDestroy collects one that was never picked up.
 */
#include "menus/BackgroundMusic.hpp"

#include <chrono>

#include "engine/audio/AudioClipCache.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

LONGSHOT_COMPONENT(BackgroundMusic, engine::Behaviour)

void BackgroundMusic::Reflect(engine::TypeBuilder<BackgroundMusic>& t) {
    t.field("clip", &BackgroundMusic::clip)
        .field("playWhenLoaded", &BackgroundMusic::playWhenLoaded);
}

void BackgroundMusic::Awake() {
    if (clip.empty()) return;
    engine::AudioClipCache& cache = engine::AudioClipCache::Shared();
    if (cache.Contains(clip)) {
        Attach(cache.Get(clip));
        return;
    }
    // Joining a path that starts with '/' would discard the content root. The ".." test looks at
    // the bare text, so a name such as "a..b" is refused too.
    if (clip.find("..") != std::string::npos || clip.front() == '/') {
        engine::LogWarning("BackgroundMusic: \"{}\" is not a path under the content folder", clip);
        return;
    }
    const std::string path = (engine::Content::Root() / clip).string();
    // The task holds its own copy of the path and a share of error_, so it does not touch the
    // component. Read *error_ only once the future is ready.
    decoding_ = std::async(std::launch::async, [path, error = error_] {
        return engine::AudioClip::LoadFile(path, error.get());
    });
}

void BackgroundMusic::Update() {
    // A zero wait only asks for the state, so no frame is held up. After get() the future is no
    // longer valid, so a result is taken once.
    if (!decoding_.valid() ||
        decoding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    std::shared_ptr<engine::AudioClip> decoded = decoding_.get();
    if (!decoded) {
        engine::LogWarning("BackgroundMusic: {}: {}", clip, *error_);
        return;
    }
    engine::AudioClipCache::Shared().Put(clip, decoded);
    Attach(decoded);
}

void BackgroundMusic::Attach(engine::AudioClipPtr decoded) {
    loaded_ = decoded != nullptr;
    auto* source = GetComponent<engine::AudioSource>();
    if (!source || !decoded) return;
    source->clip = decoded;
    if (playWhenLoaded) source->Play();
}

void BackgroundMusic::OnDestroy() {
    // A scene left while the theme decodes waits for it here; the clip is kept for next time.
    if (decoding_.valid()) {
        if (auto decoded = decoding_.get()) engine::AudioClipCache::Shared().Put(clip, decoded);
    }
}

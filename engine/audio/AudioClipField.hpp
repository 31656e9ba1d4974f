#pragma once
// AudioClip fields in content: a path under the content folder ("sounds/shot.ogg"), a sound
// made in code ("gen:gunshot"), or null / "" for none. A sound that cannot be loaded fails the
// file with one line naming it, like any other bad field.
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioClipCache.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

template <>
struct FieldTraits<AudioClipPtr> {
    static std::string name() { return "AudioClip"; }
    static void read(AudioClipPtr& v, const json& j, ReadContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
            v = nullptr;
            return;
        }
        if (!j.is_string())
            detail::WrongType(ctx, "a sound (\"sounds/name.ogg\" or \"gen:name\")", j);
        const std::string& reference = j.get_ref<const std::string&>();
        std::string error;
        v = AudioClipCache::Shared().TryGet(reference, ctx.contentRoot(), &error);
        if (!v) ctx.Fail("sound \"" + reference + "\": " + error);
    }
    static void copy(AudioClipPtr& d, const AudioClipPtr& s, const CloneMap&) { d = s; }
};

}  // namespace engine

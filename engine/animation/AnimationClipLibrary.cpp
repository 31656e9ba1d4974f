/*
 * Turns a clip reference into a shared clip by trying registered clips, then resolvers, then a
 * JSON file whose result is cached by path. Content fields enter through the field reader at the
 * end, which parses inline objects directly and sends strings through the shared library. One
 * mutex guards the three containers, but it is released while resolvers and file parsing run.
 */
#include "engine/animation/AnimationClipLibrary.hpp"

#include <fstream>

namespace engine {

AnimationClipLibrary& AnimationClipLibrary::Shared() {
    static AnimationClipLibrary library;
    return library;
}

void AnimationClipLibrary::Add(const std::string& reference, AnimationClipPtr clip) {
    std::lock_guard lock(mutex_);
    registered_[reference] = std::move(clip);
}

void AnimationClipLibrary::AddResolver(Resolver resolver) {
    std::lock_guard lock(mutex_);
    resolvers_.push_back(std::move(resolver));
}

void AnimationClipLibrary::Clear() {
    std::lock_guard lock(mutex_);
    registered_.clear();
    files_.clear();
}

AnimationClipPtr AnimationClipLibrary::Read(const json& j, ReadContext& ctx) {
    auto clip = std::make_shared<AnimationClip>();
    FieldTraits<AnimationClip>::read(*clip, j, ctx);
    // Only a missing key triggers the fit; an explicit length of 0 is kept.
    if (!j.contains("length")) clip->FitLengthToKeys();
    if (clip->length < 0.f) {
        JsonPathScope s(ctx, "length");
        ctx.Fail("a clip length below 0");
    }
    return clip;
}

AnimationClipPtr AnimationClipLibrary::TryGet(const std::string& reference,
                                              const std::filesystem::path& contentRoot,
                                              std::string* error) {
    // Copied out so that resolvers run unlocked: one that calls Add or TryGet would otherwise
    // block on this non-recursive mutex.
    std::vector<Resolver> resolvers;
    {
        std::lock_guard lock(mutex_);
        if (auto it = registered_.find(reference); it != registered_.end()) return it->second;
        resolvers = resolvers_;
    }
    for (const auto& resolve : resolvers) {
        std::string why;
        if (auto clip = resolve(reference, contentRoot, &why)) return clip;
        // A reason without a clip means the reference was this resolver's kind, so the search ends
        // instead of falling through to the file.
        if (!why.empty()) {
            if (error) *error = why;
            return nullptr;
        }
    }
    // Normalising makes "a/../bolt.json" and "bolt.json" share one cache entry.
    const std::filesystem::path full = (contentRoot / reference).lexically_normal();
    {
        std::lock_guard lock(mutex_);
        if (auto it = files_.find(full.string()); it != files_.end()) return it->second;
    }
    std::ifstream in(full);
    if (!in) {
        if (error) *error = "no registered clip and no clip file of that name";
        return nullptr;
    }
    AnimationClipPtr clip;
    try {
        json j = json::parse(in);
        ReadContext ctx(reference, contentRoot);
        clip = Read(j, ctx);
    } catch (const json::exception& e) {
        if (error) *error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    // Threads that miss together each parse the file, and the last to arrive here owns the cache
    // entry. Parse errors return earlier, so a later call tries the file again.
    std::lock_guard lock(mutex_);
    files_[full.string()] = clip;
    return clip;
}

void FieldTraits<AnimationClipPtr>::read(AnimationClipPtr& v, const json& j, ReadContext& ctx) {
    v = nullptr;
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return;
    if (j.is_object()) {
        v = AnimationClipLibrary::Read(j, ctx);
        return;
    }
    if (!j.is_string())
        detail::WrongType(ctx, "a clip (an object, a clip reference string or null)", j);
    const std::string& reference = j.get_ref<const std::string&>();
    std::string error;
    v = AnimationClipLibrary::Shared().TryGet(reference, ctx.contentRoot(), &error);
    if (!v) ctx.Fail("clip \"" + reference + "\": " + error);
}

}  // namespace engine

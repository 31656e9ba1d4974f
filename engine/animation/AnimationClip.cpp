/*
 * Stores keyed curves, evaluates them at a time, maps a running play time into a clip and finds
 * the events a play head passes. Code and the JSON reader both add keys through AddKey, which
 * keeps them in time order, and Evaluate's search depends on that order. Each value travels as a
 * Vector4 whose meaning hangs on the curve's property, so the reader settles the property before
 * it reads a key.
 */
#include "engine/animation/AnimationClip.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vector4 FromQuat(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion ToQuat(const Vector4& v) {
    // The constructor takes w first, while the stored vector keeps it last.
    return Quaternion(v.w, v.x, v.y, v.z);
}

// Between two unit keys less than about 25 degrees apart (the neighbours of a baked clip), the
// normalised straight blend stays within two hundredths of a degree of the arc and needs no
// trigonometry: every bone of every animal is sampled this way each frame. Keys further apart
// take the arc.
Vector4 BlendRotation(const Vector4& a, Vector4 b, float u) {
    // For unit quaternions this is the cosine of half the angle between the rotations. The limit
    // of 0.976 below is the cosine of about 12.6 degrees, hence a switch near 25.
    float d = glm::dot(a, b);
    if (d < 0.f) {
        // A quaternion and its negative are the same rotation, so flipping one changes the path
        // and not the key.
        b = -b;  // the short way round
        d = -d;
    }
    if (d < 0.976f) return FromQuat(Quat::Slerp(ToQuat(a), ToQuat(b), u));
    // The straight blend cuts inside the unit sphere, so its length has to be restored.
    return glm::normalize(a + (b - a) * u);
}

}  // namespace

AnimationCurve& AnimationCurve::AddKey(Keyframe key) {
    // Finds the first key not earlier than the new one: with keys at 0 and 0.6, a key at 0.3 goes
    // between them. Only an exactly equal time replaces.
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time)
        *at = key;
    else
        keys.insert(at, key);
    return *this;
}

AnimationCurve& AnimationCurve::AddKey(float time, Vector3 value) {
    return AddKey(Keyframe{time, Vector4(value, 0.f)});
}

AnimationCurve& AnimationCurve::AddKey(float time, Quaternion value) {
    // BlendRotation needs unit keys, so they are normalised once here instead of at each sample.
    return AddKey(Keyframe{time, FromQuat(glm::normalize(value))});
}

AnimationCurve& AnimationCurve::AddKey(float time, bool value) {
    return AddKey(Keyframe{time, Vector4(value ? 1.f : 0.f, 0.f, 0.f, 0.f)});
}

Vector4 AnimationCurve::Evaluate(float time) const {
    std::uint32_t hint = 0;
    return Evaluate(time, hint);
}

Vector4 AnimationCurve::Evaluate(float time, std::uint32_t& hint) const {
    if (keys.empty()) return Vector4(0.f);
    // These two returns also leave `time` strictly between the first and last key, so the search
    // below finds a key on both sides. They do not touch the hint.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`: the hinted interval's end when it still holds.
    auto next = keys.begin() + std::ptrdiff_t(hint) + 1;
    if (hint + 1 >= keys.size() || !(keys[hint].time <= time && time < next->time)) {
        next = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
        // With keys at 0, 0.3 and 0.6, time 0.4 gives `next` index 2 and hint 1. A following call
        // at 0.45 still lies between keys 1 and 2 and needs no search.
        hint = static_cast<std::uint32_t>(next - keys.begin() - 1);
    }
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // The active flag ignores the interpolation setting, since a blend of 0 and 1 would mean
    // nothing.
    if (interpolation == Interpolation::Step || property == CurveProperty::Active) return a.value;
    // The interval holds a.time <= time < b.time, so the divisor is above 0 and u stays below 1.
    float u = (time - a.time) / (b.time - a.time);
    // Flat at both keys and fastest halfway: u = 0.25 becomes about 0.156, while 0.5 stays 0.5.
    if (interpolation == Interpolation::Smooth) u = u * u * (3.f - 2.f * u);
    if (property == CurveProperty::LocalRotation) return BlendRotation(a.value, b.value, u);
    return a.value + (b.value - a.value) * u;
}

AnimationCurve& AnimationClip::AddCurve(std::string path, CurveProperty property,
                                        Interpolation interpolation) {
    AnimationCurve c;
    c.path = std::move(path);
    c.property = property;
    c.interpolation = interpolation;
    curves.push_back(std::move(c));
    // The reference points into the `curves` vector, so finish adding keys before the next
    // AddCurve, which may move the elements.
    return curves.back();
}

float AnimationClip::lastKeyTime() const {
    float t = 0.f;
    for (const auto& c : curves) t = std::max(t, c.lastKeyTime());
    return t;
}

// For a length of 0.6 and t = 0.8, Loop gives 0.2, PingPong 0.4 and the other two 0.6. Once and
// ClampForever are the same here; stopping a Once clip is left to the player.
float WrapClipTime(float t, float length, WrapMode mode) {
    if (length <= 0.f) return 0.f;
    switch (mode) {
        case WrapMode::Loop:
            return Mathf::Repeat(t, length);
        case WrapMode::PingPong:
            return Mathf::PingPong(t, length);
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return Mathf::Clamp(t, 0.f, length);
}

void AnimationClip::Reflect(RecordBuilder<AnimationClip>& r) {
    r.field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("wrapMode", &AnimationClip::wrapMode)
        .field("curves", &AnimationClip::curves)
        .field("events", &AnimationClip::events);
}

void AnimationEvent::Reflect(RecordBuilder<AnimationEvent>& r) {
    r.field("time", &AnimationEvent::time)
        .field("function", &AnimationEvent::function)
        .field("parameter", &AnimationEvent::parameter);
}

void CollectClipEvents(const AnimationClip& clip, float from, float to, float length, WrapMode mode,
                       std::vector<const AnimationEvent*>& out) {
    if (clip.events.empty() || to <= from || length <= 0.f || mode == WrapMode::PingPong) return;
    // Leaving out the lower end keeps an event that falls on the border of two frames from being
    // sent twice, as the earlier frame had it as its upper end. Within a span, events go out in
    // the order the clip lists them, not by time.
    auto span = [&](float lo, float hi, bool withLo) {
        for (const AnimationEvent& e : clip.events)
            if ((withLo ? e.time >= lo : e.time > lo) && e.time <= hi) out.push_back(&e);
    };
    const bool fromStart = from <= 0.f;
    if (mode == WrapMode::Loop) {
        const float loopsBefore = std::floor(from / length);
        const float loopsAfter = std::floor(to / length);
        const float a = from - loopsBefore * length;
        const float b = to - loopsAfter * length;
        if (loopsAfter == loopsBefore) {
            span(a, b, fromStart);
            return;
        }
        // From 0.9 to 1.2 in a clip of length 1, this takes what lies after 0.9 up to 1, and the
        // last span takes 0 to 0.2.
        span(a, length, fromStart);
        // A step from 0.5 to 5.2 at length 1 crosses four whole loops but adds their events once,
        // which bounds the calls after a long frame.
        if (loopsAfter - loopsBefore > 1.f) span(0.f, length, true);  // one whole loop at most
        // Time 0 belongs to the new loop. If `to` lands exactly on the length, b is 0 and an event
        // at 0 is sent now; the next call starts above 0 and leaves it out.
        span(0.f, b, true);
        return;
    }
    // ClampForever time runs on past the end. Going from 1.2 to 1.3 at length 1 makes both ends 1,
    // so an event at the end is not repeated.
    const float a = std::min(from, length);
    const float b = std::min(to, length);
    if (b > a || fromStart) span(a, b, fromStart);
}

// ---- reading curves from content ----

namespace {

Vector4 ReadKeyValue(CurveProperty property, const json& j, ReadContext& ctx) {
    switch (property) {
        case CurveProperty::Active:
            if (j.is_boolean()) return Vector4(j.get<bool>() ? 1.f : 0.f, 0, 0, 0);
            if (j.is_number())
                return Vector4(detail::ReadFloat(j, ctx) != 0.f ? 1.f : 0.f, 0, 0, 0);
            // No break follows, so this case depends on WrongType not returning; control would run
            // on into the rotation case.
            detail::WrongType(ctx, "true or false", j);
        case CurveProperty::LocalRotation: {
            // The array's size picks the form: four numbers are a quaternion, anything else is
            // read as three Euler angles.
            if (j.is_array() && j.size() == 4) {
                auto q = detail::ReadFloats<4>(j, ctx, "[x, y, z, w]");
                Quaternion rot(q[3], q[0], q[1], q[2]);
                // Normalising divides by the length, so a quaternion near zero is refused first.
                if (glm::length(rot) < 1e-6f) ctx.Fail("a rotation quaternion of length 0");
                return FromQuat(glm::normalize(rot));
            }
            auto e = detail::ReadFloats<3>(j, ctx,
                                           "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            return FromQuat(Quat::Euler(e[0], e[1], e[2]));
        }
        case CurveProperty::LocalScale:
            // One number scales all three axes alike; other values are read as a triple by the
            // position case.
            if (j.is_number()) {
                float s = detail::ReadFloat(j, ctx);
                return Vector4(s, s, s, 0.f);
            }
            [[fallthrough]];
        case CurveProperty::LocalPosition: {
            auto v = detail::ReadFloats<3>(j, ctx, "[x, y, z]");
            return Vector4(v[0], v[1], v[2], 0.f);
        }
    }
    return Vector4(0.f);
}

}  // namespace

void FieldTraits<AnimationEventParameter>::read(AnimationEventParameter& p, const json& j,
                                                ReadContext& ctx) {
    Value& v = p.value;
    if (j.is_null())
        v = std::monostate{};
    else if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer()) {
        // Tested ahead of is_number, which is true for integers too: 2 stays an int, 2.5 becomes a
        // float.
        int i = 0;
        FieldTraits<int>::read(i, j, ctx);
        v = i;
    } else if (j.is_number())
        v = detail::ReadFloat(j, ctx);
    else if (j.is_string())
        v = j.get<std::string>();
    else
        detail::WrongType(ctx, "a bool, number or string", j);
}

void FieldTraits<AnimationCurve>::read(AnimationCurve& v, const json& j, ReadContext& ctx) {
    if (!j.is_object()) detail::WrongType(ctx, "a curve object", j);
    // Clears a reused target, so fields left out of the JSON get their defaults and old keys do
    // not mix with new ones.
    v = AnimationCurve{};
    // Unknown names are refused so that a misspelt optional field does not quietly fall back to
    // its default.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "path" && k != "property" && k != "interpolation" && k != "keys") {
            JsonPathScope s(ctx, k);
            ctx.Fail("unknown field of AnimationCurve (path, property, interpolation, keys)");
        }
    }
    // Required and read ahead of the keys, wherever it stands in the object, because ReadKeyValue
    // interprets each value by it.
    if (!j.contains("property")) ctx.Fail("the curve has no \"property\"");
    {
        JsonPathScope s(ctx, "property");
        FieldTraits<CurveProperty>::read(v.property, j["property"], ctx);
    }
    if (j.contains("path")) {
        JsonPathScope s(ctx, "path");
        FieldTraits<std::string>::read(v.path, j["path"], ctx);
    }
    if (j.contains("interpolation")) {
        JsonPathScope s(ctx, "interpolation");
        FieldTraits<Interpolation>::read(v.interpolation, j["interpolation"], ctx);
    }
    if (!j.contains("keys")) ctx.Fail("the curve has no \"keys\"");
    JsonPathScope keysScope(ctx, "keys");
    const json& keys = j["keys"];
    if (!keys.is_array() || keys.empty())
        detail::WrongType(ctx, "a non-empty array of [time, value] keys", keys);
    for (size_t i = 0; i < keys.size(); ++i) {
        JsonPathScope s(ctx, i);
        const json& key = keys[i];
        if (!key.is_array() || key.size() != 2) detail::WrongType(ctx, "a [time, value] key", key);
        Keyframe kf;
        {
            JsonPathScope t(ctx, size_t{0});
            kf.time = detail::ReadFloat(key[0], ctx);
            if (kf.time < 0.f) ctx.Fail("a key time below 0");
        }
        JsonPathScope val(ctx, size_t{1});
        kf.value = ReadKeyValue(v.property, key[1], ctx);
        // Sorts as it inserts, so content may list keys in any order; of two keys at the same
        // time, the later entry wins.
        v.AddKey(kf);
    }
}

}  // namespace engine

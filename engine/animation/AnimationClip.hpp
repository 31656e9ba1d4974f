#pragma once
// Keyframed clips: curves that drive the local pose of an object and its children (or their
// active flags) over time. Clips come from content or are built in code (model importers).
//
// Content format (inline where a clip field is, or a file under the content folder):
//
//   {"name": "Bolt", "length": 0.6, "wrapMode": "Once",
//    "curves": [
//      {"path": "Bolt", "property": "localPosition",
//       "keys": [[0, [0, 0, 0]], [0.3, [0, 0, -0.1]], [0.6, [0, 0, 0]]]},
//      {"path": "Bolt/Handle", "property": "localRotation", "interpolation": "Smooth",
//       "keys": [[0, [0, 0, 0]], [0.2, [0, 0, 90]]]},
//      {"path": "", "property": "active", "keys": [[0, true], [0.5, false]]}]}
//
// - path: names of children below the animated object joined by "/"; "" is the object itself.
// - property and key values: localPosition [x, y, z]; localRotation Euler degrees [x, y, z] or
//   a quaternion [x, y, z, w] (keys are slerped); localScale [x, y, z] or one number; active
//   true / false (always stepped).
// - interpolation: Linear (default), Step (hold each key until the next) or Smooth (ease in
//   and out between keys).
// - keys: [time in seconds, value] pairs; they are sorted by time when read.
// - length: seconds; when left out, the time of the last key.
// - wrapMode: Once (default: stops at the end), Loop, PingPong, ClampForever (holds the last
//   pose and keeps playing).
// - events (optional): [{"time": 0.3, "function": "EjectShell", "parameter": 2}]: when the play
//   head passes `time` going forward, the named method is called on the animated object like
//   SendMessage, with the parameter if one is given (a bool, number or string). Looping clips
//   call them once per loop; PingPong clips and clips played backwards call none.
//
// In code:
//   auto clip = std::make_shared<AnimationClip>();
//   clip->name = "Bolt";
//   clip->AddCurve("Bolt", CurveProperty::LocalPosition).AddKey(0, Vector3(0)).AddKey(0.3f, ...);
//   clip->FitLengthToKeys();
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class CurveProperty { LocalPosition, LocalRotation, LocalScale, Active };
enum class Interpolation { Linear, Step, Smooth };

// A key's value: xyz for positions and scales, a quaternion (x, y, z, w) for rotations, x = 0
// or 1 for the active flag.
struct Keyframe {
    float time = 0.f;
    Vector4 value{0.f};
};

struct AnimationCurve {
    std::string path;
    CurveProperty property = CurveProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time

    // Keys are inserted in time order (a key at an existing time replaces it).
    AnimationCurve& AddKey(float time, Vector3 value);
    AnimationCurve& AddKey(float time, Quaternion value);
    AnimationCurve& AddKey(float time, bool value);
    AnimationCurve& AddKey(Keyframe key);

    // The value at `time` (held before the first and after the last key).
    Vector4 Evaluate(float time) const;
    // The same, starting the key search at `hint` (the key interval of the last call, kept by
    // the caller): a clip played frame after frame mostly stays in one interval.
    Vector4 Evaluate(float time, std::uint32_t& hint) const;
    float lastKeyTime() const { return keys.empty() ? 0.f : keys.back().time; }
};

// An event's argument: none, bool, int, float or string.
struct AnimationEventParameter {
    Value value;
};

struct AnimationEvent {
    float time = 0.f;
    std::string function;
    AnimationEventParameter parameter;
    static void Reflect(RecordBuilder<AnimationEvent>& r);
};

class AnimationClip {
  public:
    std::string name;
    float length = 0.f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;

    AnimationCurve& AddCurve(std::string path, CurveProperty property,
                             Interpolation interpolation = Interpolation::Linear);
    float lastKeyTime() const;
    // length = time of the last key.
    void FitLengthToKeys() { length = lastKeyTime(); }

    static void Reflect(RecordBuilder<AnimationClip>& r);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// The sample time for a playing time under a wrap mode (length 0 always samples at 0).
float WrapClipTime(float t, float length, WrapMode mode);

// Appends the events a play head moving from `from` to `to` (seconds, not wrapped) passes. An
// event exactly at `from` counts only when `from` is 0 (the clip has just started).
void CollectClipEvents(const AnimationClip& clip, float from, float to, float length, WrapMode mode,
                       std::vector<const AnimationEvent*>& out);

}  // namespace engine

LONGSHOT_ENUM(engine::WrapMode, "Once", "Loop", "PingPong", "ClampForever")
LONGSHOT_ENUM(engine::CurveProperty, "localPosition", "localRotation", "localScale", "active")
LONGSHOT_ENUM(engine::Interpolation, "Linear", "Step", "Smooth")

namespace engine {

// A curve in content: {"path", "property", "interpolation", "keys"} (see the top of this file).
// Read by hand because the key values' shape depends on the property.
// An event's parameter: a bool, a number (an integer stays an int) or a string.
template <>
struct FieldTraits<AnimationEventParameter> {
    static std::string name() { return "parameter"; }
    static void read(AnimationEventParameter& v, const json& j, ReadContext& ctx);
    static void copy(AnimationEventParameter& d, const AnimationEventParameter& s,
                     const CloneMap&) {
        d = s;
    }
};

template <>
struct FieldTraits<AnimationCurve> {
    static std::string name() { return "AnimationCurve"; }
    static void read(AnimationCurve& v, const json& j, ReadContext& ctx);
    static void copy(AnimationCurve& d, const AnimationCurve& s, const CloneMap&) { d = s; }
};

}  // namespace engine

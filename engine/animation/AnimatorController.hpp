#pragma once
// The state machine an Animator runs, as content describes it (inline in the Animator's
// "controller" field or a JSON file under the content folder):
//
//   {"parameters": [{"name": "Hit", "type": "Trigger"},
//                   {"name": "speed", "type": "Float", "default": 0},
//                   {"name": "Dead", "type": "Bool"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "Idle"},
//               {"name": "Run", "clip": "Run", "speed": 1.2},
//               {"name": "Hit", "clip": "Hit"}],
//    "transitions": [
//      {"from": "AnyState", "to": "Hit", "duration": 0.1,
//       "conditions": [{"parameter": "Hit", "mode": "If"}]},
//      {"from": "Idle", "to": "Run", "conditions": [{"parameter": "speed", "mode": "Greater",
//                                                     "threshold": 0.1}]},
//      {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 0.9}]}
//
// - parameter type: Float (default), Int, Bool or Trigger; "default" is a number or a bool.
// - state: "clip" names a clip of the Animator's clip list (or of an Animation on the same
//   object); a state without a clip only keeps time (one second long). "speed" scales it.
// - defaultState: where the machine starts (the first state when left out).
// - transition: "from" a state name or "AnyState"; "conditions" all have to hold: If (trigger
//   set or bool true), IfNot (bool false), Greater / Less (float or int against "threshold"),
//   Equals / NotEqual (int or float against "threshold"). "hasExitTime" with "exitTime"
//   (normalised time of the source state; for looping clips once per loop) adds the condition
//   that the source state has played that far. "duration" is the cross-fade in seconds
//   (default 0.1). "canTransitionToSelf" (default true) lets an AnyState transition restart
//   the state it would leave. Transitions are tried AnyState first, then in the order given;
//   the first that holds fires and consumes the triggers of its conditions.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// A parameter's default in content: a number or a bool.
struct AnimatorValue {
    float number = 0.f;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    AnimatorValue defaultValue;
    static void Reflect(RecordBuilder<AnimatorParameter>& r);
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
    int parameterIndex = -1;  // resolved
    static void Reflect(RecordBuilder<AnimatorCondition>& r);
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;
    float speed = 1.f;
    static void Reflect(RecordBuilder<AnimatorStateDef>& r);
};

struct AnimatorTransition {
    std::string from;  // a state name or "AnyState"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;
    float duration = 0.1f;  // seconds
    bool canTransitionToSelf = true;
    int fromIndex = -1;  // resolved; -1 = AnyState
    int toIndex = -1;
    static void Reflect(RecordBuilder<AnimatorTransition>& r);
};

class AnimatorController {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;
    int defaultIndex = 0;  // resolved

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // Resolves names to indices; returns what is wrong, or "" when the machine is sound.
    std::string Resolve();
    // Forgets the controllers read from files (they are read once and shared).
    static void ClearFileCache();

    static void Reflect(RecordBuilder<AnimatorController>& r);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine

LONGSHOT_ENUM(engine::AnimatorParameterType, "Float", "Int", "Bool", "Trigger")
LONGSHOT_ENUM(engine::AnimatorConditionMode, "If", "IfNot", "Greater", "Less", "Equals", "NotEqual")

namespace engine {

template <>
struct FieldTraits<AnimatorValue> {
    static std::string name() { return "number or bool"; }
    static void read(AnimatorValue& v, const json& j, ReadContext& ctx) {
        if (j.is_boolean())
            v.number = j.get<bool>() ? 1.f : 0.f;
        else
            v.number = detail::ReadFloat(j, ctx);
    }
    static void copy(AnimatorValue& d, const AnimatorValue& s, const CloneMap&) { d = s; }
};

// Controller fields: an inline controller object, a JSON file under the content folder
// ("animators/dog.json", loaded once and shared), or null.
template <>
struct FieldTraits<AnimatorControllerPtr> {
    static std::string name() { return "AnimatorController"; }
    static void read(AnimatorControllerPtr& v, const json& j, ReadContext& ctx);
    static void copy(AnimatorControllerPtr& d, const AnimatorControllerPtr& s, const CloneMap&) {
        d = s;
    }
};

}  // namespace engine

/*
 * Reads animator controllers from content and checks them before any animator runs them. The
 * Reflect functions map JSON keys to members, then Resolve turns names into indices and rejects
 * inconsistent machines with a message. ReadController joins both steps for inline objects and for
 * files alike. File controllers are kept in a mutex-guarded cache keyed by normalised path, so
 * fields naming the same file can share one read-only instance.
 */
#include "engine/animation/AnimatorController.hpp"

#include <fstream>
#include <mutex>
#include <unordered_map>

namespace engine {

void AnimatorParameter::Reflect(RecordBuilder<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name)
        .field("type", &AnimatorParameter::type)
        .field("default", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::Reflect(RecordBuilder<AnimatorCondition>& r) {
    // parameterIndex is left out because Resolve derives it from the name.
    r.field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
}

void AnimatorStateDef::Reflect(RecordBuilder<AnimatorStateDef>& r) {
    r.field("name", &AnimatorStateDef::name)
        .field("clip", &AnimatorStateDef::clip)
        .field("speed", &AnimatorStateDef::speed);
}

void AnimatorTransition::Reflect(RecordBuilder<AnimatorTransition>& r) {
    // fromIndex and toIndex are not content fields either; they stay at -1 until Resolve fills
    // them.
    r.field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("hasExitTime", &AnimatorTransition::hasExitTime)
        .field("exitTime", &AnimatorTransition::exitTime)
        .field("duration", &AnimatorTransition::duration)
        .field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorController::Reflect(RecordBuilder<AnimatorController>& r) {
    r.field("parameters", &AnimatorController::parameters)
        .field("states", &AnimatorController::states)
        .field("defaultState", &AnimatorController::defaultState)
        .field("transitions", &AnimatorController::transitions);
}

// Returns the first exact match or -1; the duplicate check in Resolve relies on getting the first.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AnimatorController::Resolve() {
    if (states.empty()) return "the controller has no states";
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name.empty()) return "state " + std::to_string(i) + " has no name";
        // A lookup that lands on another index means an earlier state has the same name: with
        // "Run" at 0 and 2, checking 2 finds 0.
        if (FindState(states[i].name) != static_cast<int>(i))
            return "two states are named \"" + states[i].name + "\"";
    }
    for (size_t i = 0; i < parameters.size(); ++i)
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            return "two parameters are named \"" + parameters[i].name + "\"";
    // The first state is the start unless defaultState names another.
    defaultIndex = 0;
    if (!defaultState.empty()) {
        defaultIndex = FindState(defaultState);
        if (defaultIndex < 0) return "defaultState \"" + defaultState + "\" is not a state";
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        const std::string where = "transition " + std::to_string(i) + ": ";
        // -1 stands both for AnyState and for a failed lookup, so the text is compared again below
        // to tell them apart. The word is tested before state names, so a state called "AnyState"
        // cannot be named as a source.
        t.fromIndex = t.from == "AnyState" ? -1 : FindState(t.from);
        if (t.from != "AnyState" && t.fromIndex < 0)
            return where + "\"from\" \"" + t.from + "\" is not a state (or AnyState)";
        t.toIndex = FindState(t.to);
        if (t.toIndex < 0) return where + "\"to\" \"" + t.to + "\" is not a state";
        if (t.duration < 0.f) return where + "a duration below 0";
        for (AnimatorCondition& c : t.conditions) {
            // Stored so that the animator can index its parameter values directly, without a name
            // lookup on each test.
            c.parameterIndex = FindParameter(c.parameter);
            if (c.parameterIndex < 0)
                return where + "condition on \"" + c.parameter + "\", which is not a parameter";
            const auto type = parameters[static_cast<size_t>(c.parameterIndex)].type;
            const bool boolish =
                type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool truth =
                c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
            // Both flags have to agree: a Float tested with If gives false against true and is
            // refused, as is a Bool tested with Greater.
            if (boolish != truth)
                return where + "condition mode does not fit parameter \"" + c.parameter +
                       "\" (If / IfNot for bools and triggers, Greater / Less / Equals / "
                       "NotEqual for numbers)";
            if (type == AnimatorParameterType::Trigger && c.mode == AnimatorConditionMode::IfNot)
                return where + "a trigger can only be tested with If";
        }
    }
    return {};
}

namespace {

AnimatorControllerPtr ReadController(const json& j, ReadContext& ctx) {
    auto c = std::make_shared<AnimatorController>();
    FieldTraits<AnimatorController>::read(*c, j, ctx);
    // Resolving happens while the object is still mutable; callers receive it as a pointer to
    // const, so the indices stay fixed once it is shared.
    if (std::string error = c->Resolve(); !error.empty()) ctx.Fail(error);
    return c;
}

// Function-local statics are built on first use, so content read during static initialisation
// finds them ready. Files() does no locking itself; callers hold this mutex while touching the
// map.
std::mutex& FilesMutex() {
    static std::mutex m;
    return m;
}
std::unordered_map<std::string, AnimatorControllerPtr>& Files() {
    static std::unordered_map<std::string, AnimatorControllerPtr> files;
    return files;
}

}  // namespace

void AnimatorController::ClearFileCache() {
    std::lock_guard lock(FilesMutex());
    // Drops only the cache's references: animators holding a controller keep it, and later reads
    // load the file anew.
    Files().clear();
}

void FieldTraits<AnimatorControllerPtr>::read(AnimatorControllerPtr& v, const json& j,
                                              ReadContext& ctx) {
    v = nullptr;
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return;
    if (j.is_object()) {
        v = ReadController(j, ctx);
        return;
    }
    if (!j.is_string()) detail::WrongType(ctx, "a controller (an object, a file name or null)", j);
    const std::string& reference = j.get_ref<const std::string&>();
    // The normalised full path is the key, so different spellings of one path share an entry.
    const std::string full = (ctx.contentRoot() / reference).lexically_normal().string();
    {
        std::lock_guard lock(FilesMutex());
        if (auto it = Files().find(full); it != Files().end()) {
            v = it->second;
            return;
        }
    }
    // Read without the lock held, so a slow file does not block other lookups; two threads may
    // both load it, and the later one's controller stays cached.
    std::ifstream in(full);
    if (!in) ctx.Fail("controller \"" + reference + "\": no such file");
    try {
        json doc = json::parse(in);
        // A separate context under the file's own reference keeps the JSON position inside this
        // file apart from that of the field naming it. The handlers below report its errors
        // through the outer context.
        ReadContext inner(reference, ctx.contentRoot());
        v = ReadController(doc, inner);
    } catch (const json::exception& e) {
        ctx.Fail("controller \"" + reference + "\": not valid JSON: " + e.what());
    } catch (const ContentError& e) {
        ctx.Fail("controller \"" + reference + "\": " + e.what());
    }
    std::lock_guard lock(FilesMutex());
    Files()[full] = v;
}

}  // namespace engine

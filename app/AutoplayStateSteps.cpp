// The steps that write the game's state by name: set_pref, set_static, set_field, call,
// set_clock, advance_clock and load_scene.
#include <fmt/format.h>

#include "app/AutoplayFields.hpp"
#include "app/AutoplayRun.hpp"
#include "app/SceneChoice.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

namespace longshot {

using json = nlohmann::json;
using engine::PlayerPrefs;
using engine::StaticKind;
using engine::Statics;

namespace {

// The value key a step carries ("int", "float", "bool", "string", "color", "value").
const char* ValueKey(const json& s) {
    // The first key found in this order is the one used. A step is a const json, where operator[]
    // with an absent key is undefined behaviour, so steps index with a key found here or one the
    // reader has checked.
    for (const char* k : {"int", "float", "bool", "string", "color", "value"})
        if (s.contains(k)) return k;
    return "";
}

Outcome SetPref(AutoplayRun&, StepJson s) {
    const std::string key = s["set_pref"];
    // The key decides the type that is stored: "int" writes an integer, and without it the step
    // has to carry "string".
    if (s.contains("int"))
        PlayerPrefs::SetInt(key, s["int"].get<int>());
    else
        PlayerPrefs::SetString(key, s["string"].get<std::string>());
    return std::nullopt;
}

// Whether the script's key names the static's kind (an int is also a float).
bool KeyFits(StaticKind kind, const std::string& key) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. Until it is handled, such a kind fits no key.
    switch (kind) {
        case StaticKind::Bool:
            return key == "bool";
        case StaticKind::Int:
            return key == "int";
        case StaticKind::Float:
            return key == "float" || key == "int";
        case StaticKind::String:
            return key == "string";
        case StaticKind::Color:
            return key == "color";
    }
    return false;
}

Outcome SetStatic(AutoplayRun&, StepJson s) {
    const std::string name = s["set_static"];
    const engine::StaticEntry* st = Statics::Find(name);
    if (!st) return Failure{"a static named " + Excerpt(name, 80), "no such static"};
    const std::string key = ValueKey(s);
    // The key is tested first, so Fits is asked only about a value whose key already suits the
    // kind. An "int" of 3 gets through for a float static, while a "float" of 3 for an int static
    // is refused. Fits answers with text, and empty text means the value fits.
    if (!KeyFits(st->kind, key) || !Statics::Fits(st->kind, s[key]).empty())
        return Failure{fmt::format("{} for {}", Statics::KindName(st->kind), name),
                       "\"" + key + "\": " + Show(s[key])};
    // A static can exist and match in kind yet have no setter, so this test must stay ahead of the
    // call below.
    if (!st->set) return Failure{"a static that a script may write", name + " is read-only"};
    st->set(s[key]);
    return std::nullopt;
}

Outcome SetField(AutoplayRun&, StepJson s) {
    std::string error;
    engine::Component* c = FindScriptComponent(s["set_field"], error);
    const std::string field = s["set_field"]["field"];
    // The field name is read before this test because the message needs it. The component must be
    // known to exist before it is dereferenced for the write.
    if (!c) return Failure{"a component for " + Excerpt(field, 60), error};
    if (std::string why = WriteScriptField(*c, field, s[ValueKey(s)]); !why.empty())
        return Failure{"a value that fits " + Excerpt(field, 60), why};
    return std::nullopt;
}

// One argument of call, as a content binding would give it.
Outcome Argument(const json& arg, engine::ArgKind kind, engine::Value& out) {
    // The form of the JSON and the wanted kind together choose the meaning. An object names a
    // component's field that holds the game object to pass. A string is a path when the method
    // wants an object, and plain text otherwise.
    if (arg.is_object()) {
        std::string error;
        const json& entry = arg["field"];
        engine::Component* c = FindScriptComponent(entry, error);
        // A failed component lookup also ends as a null object, so the one test below covers both
        // lookups and error holds the reason of the one that failed.
        engine::GameObject* go =
            c ? FieldObject(*c, entry["field"].get<std::string>(), error) : nullptr;
        if (!go) return Failure{"an object held by " + Show(entry), error};
        out = engine::Ref<engine::GameObject>(go);
    } else if (arg.is_string() && kind == engine::ArgKind::Object) {
        const std::string path = arg;
        engine::GameObject* go = FindByPath(path);
        if (!go) return Failure{"an object at " + Excerpt(path), "no such object"};
        out = engine::Ref<engine::GameObject>(go);
    } else if (arg.is_string()) {
        out = arg.get<std::string>();
    } else if (arg.is_boolean()) {
        out = arg.get<bool>();
    } else if (arg.is_number_integer()) {
        // Integers come before the general number test, which is true for them too: 3 is passed as
        // an int and 3.5 as a float.
        out = arg.get<int>();
    } else if (arg.is_number()) {
        out = arg.get<float>();
    }
    return std::nullopt;
}

const char* ArgName(engine::ArgKind k) {
    switch (k) {
        case engine::ArgKind::None:
            return "no argument";
        case engine::ArgKind::Bool:
            return "a bool";
        case engine::ArgKind::Int:
            return "an int";
        case engine::ArgKind::Float:
            return "a float";
        case engine::ArgKind::String:
            return "a string";
        case engine::ArgKind::Object:
            return "an object";
    }
    return "an argument";
}

Outcome Call(AutoplayRun&, StepJson s) {
    std::string error;
    const json& entry = s["call"];
    const std::string method = entry["method"];
    engine::Component* c = FindScriptComponent(entry, error);
    if (!c) return Failure{"a component to call " + Excerpt(method, 60), error};
    const engine::MethodInfo* m = c->type().FindMethod(method);
    if (!m) return Failure{"a method " + Excerpt(method, 60), "none in " + c->type().name};
    const json args = s.value("args", json::array());
    // A method takes one argument at most, so a list of two fails for every method.
    const size_t wanted = m->arg == engine::ArgKind::None ? 0 : 1;
    if (args.size() != wanted)
        return Failure{fmt::format("{} for {}.{}", ArgName(m->arg), c->type().name, method),
                       fmt::format("{} arguments", args.size())};
    engine::Value given, converted;
    if (wanted)
        if (auto bad = Argument(args[0], m->arg, given)) return bad;
    // This also runs for a method without an argument, with given still in its default state, so
    // both ways of running below use converted.
    if (!engine::ConvertValue(given, m->arg, converted))
        return Failure{fmt::format("{} for {}.{}", ArgName(m->arg), c->type().name, method),
                       engine::DescribeValue(given)};
    // A routine is handed to its Behaviour as a coroutine, which needs an active object; a
    // component that is no Behaviour gets the same failure. Other methods run to their end inside
    // this step.
    if (m->isRoutine()) {
        auto* b = dynamic_cast<engine::Behaviour*>(c);
        if (!b || !c->gameObject().activeInHierarchy())
            return Failure{"an active object to run " + method + " on", "an inactive one"};
        b->StartCoroutine(method, converted);
    } else {
        m->invoke(*c, converted);
    }
    return std::nullopt;
}

Outcome SetClock(AutoplayRun&, StepJson s) {
    engine::WallClock::Set(*engine::WallClock::Parse(s["set_clock"].get<std::string>()));
    return std::nullopt;
}

Outcome AdvanceClock(AutoplayRun&, StepJson s) {
    engine::WallClock::Advance(s["advance_clock"].get<double>());
    return std::nullopt;
}

Outcome LoadScene(AutoplayRun&, StepJson s) {
    const std::string name = s["load_scene"];
    // The name is checked before the load is requested, so a misspelt one ends the step with the
    // list of valid scenes.
    if (!IsKnownScene(name))
        return Failure{
            "a scene named " + Excerpt(name, 60) + " (one of " + SceneNamesForError() + ")",
            "no such scene"};
    engine::SceneManager::LoadScene(name);
    return std::nullopt;
}

}  // namespace

// Only start is filled in, so runsFrames stays false and the other functions stay null: each of
// these steps is complete once start returns.
void AddStateSteps(StepTable& t) {
    t["set_pref"] = {SetPref};
    t["set_static"] = {SetStatic};
    t["set_field"] = {SetField};
    t["call"] = {Call};
    t["set_clock"] = {SetClock};
    t["advance_clock"] = {AdvanceClock};
    t["load_scene"] = {LoadScene};
}

}  // namespace longshot

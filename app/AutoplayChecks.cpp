// The expectations: each returns nothing when it holds, else what was expected and what was got.
#include <fmt/format.h>

#include <cmath>

#include "app/AutoplayFields.hpp"
#include "app/AutoplayRun.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/EventRecord.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Statics.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace longshot {

using json = nlohmann::json;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Time;

namespace {

// The excerpt serves the messages; the checks themselves compare the full strings.
std::string Quote(const std::string& s) {
    return "\"" + Excerpt(s) + "\"";
}

Outcome ExpectScene(AutoplayRun&, StepJson s) {
    const std::string want = s["expect_scene"], got = engine::SceneManager::GetActiveScene().name;
    if (want != got) return Failure{"scene " + Quote(want), Quote(got)};
    return std::nullopt;
}

// A missing object fails for either value, so expecting "inactive" also demands that the object
// can be found. Use expect_exists with false for an object that should be gone.
Outcome ExpectActive(AutoplayRun&, StepJson s) {
    const std::string path = s["expect_active"];
    const bool want = s["value"];
    const std::string what = "object " + Excerpt(path) + (want ? " active" : " inactive");
    GameObject* go = FindByPath(path);
    if (!go) return Failure{what, "no such object"};
    if (go->activeInHierarchy() != want) return Failure{what, want ? "inactive" : "active"};
    return std::nullopt;
}

// Only the lookup by path decides here; whether the object is active is not asked.
Outcome ExpectExists(AutoplayRun&, StepJson s) {
    const std::string path = s["expect_exists"];
    const bool want = s["value"], got = FindByPath(path) != nullptr;
    if (got != want)
        return Failure{"object " + Excerpt(path) + (want ? " to exist" : " not to exist"),
                       got ? "it exists" : "no such object"};
    return std::nullopt;
}

// Compares the whole text with "equals", or looks for a part of it with "contains". One of the two
// keys must be present, because "contains" is read as soon as "equals" is absent.
Outcome ExpectText(AutoplayRun& run, StepJson s) {
    const std::string path = s["expect_text"];
    const bool equals = s.contains("equals");
    const std::string want = equals ? s["equals"] : s["contains"];
    const std::string what =
        (equals ? "text " : "text containing ") + Quote(want) + " at " + Excerpt(path);
    GameObject* go = FindByPath(path);
    if (!go) return Failure{what, "no such object"};
    // Without a textOf hook each object counts as having no text, which fails the step instead of
    // calling an empty function.
    auto text = run.hooks.textOf ? run.hooks.textOf(*go) : std::nullopt;
    if (!text) return Failure{what, "an object without text"};
    if (equals ? *text != want : text->find(want) == std::string::npos)
        return Failure{what, Quote(*text)};
    return std::nullopt;
}

Outcome ExpectPref(AutoplayRun&, StepJson s) {
    const std::string key = s["expect_pref"];
    // A string expectation returns from this block, so "int" and "at_least" are looked at only
    // when "string" is absent.
    if (s.contains("string")) {
        const std::string want = s["string"], got = PlayerPrefs::GetString(key);
        if (want != got) return Failure{"pref " + Excerpt(key) + " = " + Quote(want), Quote(got)};
        return std::nullopt;
    }
    const int got = PlayerPrefs::GetInt(key);
    if (s.contains("int") && got != s["int"].get<int>())
        return Failure{fmt::format("pref {} = {}", Excerpt(key), s["int"].get<int>()),
                       std::to_string(got)};
    // Both number keys may stand in one step; "int" is tested first and the bound is inclusive, so
    // 5 satisfies "at_least": 5.
    if (s.contains("at_least") && got < s["at_least"].get<int>())
        return Failure{fmt::format("pref {} at least {}", Excerpt(key), s["at_least"].get<int>()),
                       std::to_string(got)};
    return std::nullopt;
}

Outcome ExpectTimeScale(AutoplayRun&, StepJson s) {
    const double want = s["expect_time_scale"], tol = s.value("tolerance", 1e-6);
    // A difference equal to the tolerance still holds. With 0.5 wanted and no tolerance given,
    // 0.5000005 passes and 0.500002 fails.
    if (std::fabs(Time::timeScale - want) > tol)
        return Failure{fmt::format("time scale {} (within {})", want, tol),
                       fmt::format("{}", Time::timeScale)};
    return std::nullopt;
}

Outcome ExpectLog(AutoplayRun&, StepJson s) {
    const std::string want = s["expect_log"];
    if (!engine::LogContains(want)) return Failure{"a log line containing " + Quote(want), "none"};
    return std::nullopt;
}

// Judges the log as it is when the step runs: a matching line written afterwards does not fail it.
// Put the step after the frames it is meant to cover.
Outcome ExpectNoLog(AutoplayRun&, StepJson s) {
    const std::string want = s["expect_no_log"];
    if (engine::LogContains(want)) return Failure{"no log line containing " + Quote(want), "one"};
    return std::nullopt;
}

Outcome ExpectEvent(AutoplayRun&, StepJson s) {
    const std::string want = s["expect_event"];
    if (engine::EventRecord::Has(want)) return std::nullopt;
    const auto& all = engine::EventRecord::all();
    std::string got = all.empty() ? "no events" : "";
    // Lists at most the last five events, oldest first: with 8 recorded, i runs from 3 to 7. The
    // size test comes before the subtraction because size_t would wrap round below zero for a
    // shorter list.
    for (size_t i = all.size() > 5 ? all.size() - 5 : 0; i < all.size(); ++i)
        got += (got.empty() ? "" : ", ") + Quote(all[i]);
    return Failure{"an analytics event " + Quote(want), got};
}

Outcome ExpectNoEvent(AutoplayRun&, StepJson s) {
    const std::string want = s["expect_no_event"];
    if (engine::EventRecord::Has(want)) return Failure{"no analytics event " + Quote(want), "one"};
    return std::nullopt;
}

// The bounds "at_least" / "at_most" of a number; the part of the message when they fail.
Outcome Bounds(StepJson s, double got, const std::string& what, const std::string& shown) {
    // Both bounds are inclusive and may be given together, the lower one being tested first. A
    // step with neither key passes.
    if (s.contains("at_least") && got < s["at_least"].get<double>())
        return Failure{fmt::format("{} at least {}", what, s["at_least"].get<double>()), shown};
    if (s.contains("at_most") && got > s["at_most"].get<double>())
        return Failure{fmt::format("{} at most {}", what, s["at_most"].get<double>()), shown};
    return std::nullopt;
}

// Serves expect_moved and expect_turned, telling them apart by the key that is present. It
// compares the object's pose now with the one TakeStartPoses stored under the same path before the
// first step ran.
Outcome ExpectMoved(AutoplayRun& run, StepJson s) {
    const bool moved = s.contains("expect_moved");
    const std::string path = s[moved ? "expect_moved" : "expect_turned"];
    const std::string what = moved ? "object " + Excerpt(path) + " moved along the ground"
                                   : "object " + Excerpt(path) + " turned, in degrees,";
    GameObject* go = FindByPath(path);
    auto start = run.startPoses.find(path);
    if (!go) return Failure{what, "no such object"};
    // The path had no object when the poses were taken, so there is nothing to measure from, even
    // if the object exists by now.
    if (start == run.startPoses.end())
        return Failure{what, "no such object when the script started"};
    double got = 0;
    if (moved) {
        const engine::Vector3 d = go->transform().position() - start->second.position;
        // The straight distance on the ground between start and now: an offset of (3, 5, 4) gives
        // 5, as the height is left out. It is not the way covered, so an object that went out and
        // came back gives 0.
        got = std::hypot(d.x, d.z);
    } else {
        // The remainder takes the short way round: from 170 to -170 the difference is -340, which
        // becomes 20. The result lies between 0 and 180, so a turn of 350 degrees reads as 10 and
        // no bound above 180 can be reached.
        got = std::fabs(std::remainder(Heading(*go) - start->second.heading, 360.0));
    }
    // Kept word for word from before: "moved at least 1 along the ground, got 0.000".
    if (moved && s.contains("at_least") && got < s["at_least"].get<double>())
        return Failure{fmt::format("object {} moved at least {} along the ground", Excerpt(path),
                                   s["at_least"].get<double>()),
                       fmt::format("{:.3f}", got)};
    // Turning has its own wording with the unit in it; the limit itself is the same inclusive one
    // as in Bounds.
    if (!moved && s.contains("at_least") && got < s["at_least"].get<double>())
        return Failure{fmt::format("object {} turned at least {} degrees", Excerpt(path),
                                   s["at_least"].get<double>()),
                       fmt::format("{:.3f} degrees", got)};
    // A failed "at_least" has already returned above, so in effect this call tests "at_most".
    return Bounds(s, got, what, fmt::format("{:.3f}", got));
}

// Compares a value read from the game with the script's value key.
Outcome Compare(StepJson s, const json& got, const std::string& what) {
    // -1 marks a tolerance that was not given, which lets a script ask for an exact match with 0.
    const double tol = s.value("tolerance", -1.0);
    if (s.contains("int")) {
        // Compared as doubles, so a stored 3.0 equals 3, while 3.5 fails instead of being cut down
        // to 3.
        if (!got.is_number() || got.get<double>() != s["int"].get<double>())
            return Failure{what + " = " + Show(s["int"]), Show(got)};
    } else if (s.contains("float")) {
        const double want = s["float"];
        // The default grows with the wanted value but has a floor: 1000 allows 0.01, and 0.5
        // allows 0.00001.
        const double t = tol >= 0 ? tol : 1e-5 * std::max(1.0, std::fabs(want));
        if (!got.is_number() || std::fabs(got.get<double>() - want) > t)
            return Failure{fmt::format("{} = {} (within {})", what, want, t), Show(got)};
    } else if (s.contains("bool") || s.contains("string")) {
        const json& want = s.contains("bool") ? s["bool"] : s["string"];
        // JSON equality also compares the kind of value, so the string "1" does not match the
        // number 1.
        if (got != want) return Failure{what + " = " + Show(want), Show(got)};
    } else if (s.contains("color")) {
        // The default lets each channel be off by one, which absorbs the rounding to whole numbers
        // in ColorBytes.
        const double t = tol >= 0 ? tol : 1.0;
        bool ok = got.is_array() && got.size() == 4;
        // The loop stops at the first bad channel, and does not start unless the value is an array
        // of four, so nothing else gets indexed.
        for (size_t i = 0; ok && i < 4; ++i)
            ok = got[i].is_number() &&
                 std::fabs(got[i].get<double>() - s["color"][i].get<double>()) <= t;
        if (!ok)
            return Failure{fmt::format("{} = {} (within {})", what, Show(s["color"]), t),
                           Show(got)};
    } else if (s.contains("length")) {
        if (!got.is_array()) return Failure{what + " to be an array", Show(got)};
        if (got.size() != s["length"].get<size_t>())
            return Failure{fmt::format("{} of length {}", what, s["length"].get<size_t>()),
                           fmt::format("length {}", got.size())};
    } else {
        // With no value key left, only bounds remain, and an array is judged by its number of
        // entries: three entries satisfy "at_least": 2. The message still shows the array itself.
        const json n = got.is_array() ? json(got.size()) : got;
        if (!n.is_number()) return Failure{what + " to be a number", Show(got)};
        return Bounds(s, n.get<double>(), what, Show(got));
    }
    return std::nullopt;
}

Outcome ExpectStatic(AutoplayRun&, StepJson s) {
    const std::string name = s["expect_static"];
    const engine::StaticEntry* st = engine::Statics::Find(name);
    if (!st) return Failure{"a static named " + Excerpt(name, 80), "no such static"};
    // The static's current value is fetched on each check, and the value keys work as they do for
    // a field.
    return Compare(s, st->get(), name);
}

// expect_field through an object or UI element the field holds.
Outcome LookThrough(StepJson s, engine::Component& c, const std::string& field,
                    const std::string& what) {
    std::string error;
    // FieldObject explains a failure in `error`, which becomes the "got" half of the message.
    GameObject* go = FieldObject(c, field, error);
    if (!go) return Failure{what + " to hold an object", error};
    // The blocks from here on each return, so one step checks one thing: the first key found in
    // this order decides, and further ones are not read.
    if (s.contains("active")) {
        const bool want = s["active"];
        if (go->activeInHierarchy() != want)
            return Failure{what + (want ? " active" : " inactive"), want ? "inactive" : "active"};
        return std::nullopt;
    }
    if (s.contains("text") || s.contains("text_contains")) {
        const bool equals = s.contains("text");
        const std::string want = equals ? s["text"] : s["text_contains"];
        auto* text = go->GetComponent<engine::ui::Text>();
        if (!text) return Failure{what + " to show text", "an object without text"};
        // Takes the string straight from the Text component, not through the textOf hook that
        // ExpectText uses.
        const std::string& got = text->text;
        if (equals ? got != want : got.find(want) == std::string::npos)
            return Failure{what + (equals ? " text " : " text containing ") + Quote(want),
                           Quote(got)};
        return std::nullopt;
    }
    if (s.contains("color")) {
        auto* g = go->GetComponent<engine::ui::Graphic>();
        if (!g) return Failure{what + " to have a colour", "an object without a graphic"};
        // The element's channels are floats, so they are turned into 0 to 255 first; Compare then
        // applies its colour rule to the script's numbers.
        return Compare(s, ColorBytes(g->color.r, g->color.g, g->color.b, g->color.a),
                       what + " colour");
    }
    if (s.contains("interactable")) {
        auto* sel = go->GetComponent<engine::ui::Selectable>();
        if (!sel) return Failure{what + " to be a button, slider or toggle", "none"};
        const bool want = s["interactable"];
        if (sel->interactable() != want)
            return Failure{what + (want ? " interactable" : " not interactable"),
                           want ? "not interactable" : "interactable"};
        return std::nullopt;
    }
    // What is left is "fill", which must be present: ExpectField comes here only with one of the
    // keys handled in this function.
    auto* img = go->GetComponent<engine::ui::Image>();
    if (!img) return Failure{what + " to be a filled image", "an object without an image"};
    const double want = s["fill"], t = s.value("tolerance", 1e-4);
    // With the default tolerance a wanted 0.5 accepts 0.50005 but not 0.5002.
    if (std::fabs(img->fillAmount() - want) > t)
        return Failure{fmt::format("{} filled {} (within {})", what, want, t),
                       fmt::format("{}", img->fillAmount())};
    return std::nullopt;
}

Outcome ExpectField(AutoplayRun&, StepJson s) {
    const json& entry = s["expect_field"];
    const std::string field = entry["field"];
    std::string error;
    const std::string what = entry["component"].get<std::string>() + "." + field;
    engine::Component* c = FindScriptComponent(entry, error);
    if (!c) return Failure{what, error};
    // These keys ask about the object that the field refers to, not about the field's own value.
    for (const char* k : {"active", "text", "text_contains", "interactable", "fill"})
        if (s.contains(k)) return LookThrough(s, *c, field, what);
    if (s.contains("color")) {
        // A colour field itself, or the colour of the element it holds.
        const engine::FieldInfo* info = c->type().FindField(field.substr(0, field.find('[')));
        // The lookup used the bare name, so icons[2] was found as icons. The full field is passed
        // on because FieldObject needs the index to pick the entry.
        if (info && info->referents) return LookThrough(s, *c, field, what);
        // Reached also when no stored field has that name, since ReadScriptField knows the extra
        // properties too and words the error if neither exists.
        auto got = ReadScriptField(*c, field, error);
        if (!got) return Failure{what, error};
        // Four entries are taken as channels from 0 to 1 and scaled: [1, 0.5, 0, 1] becomes [255,
        // 128, 0, 255]. A value of another shape goes on unchanged and fails in Compare.
        if (got->is_array() && got->size() == 4)
            *got = ColorBytes((*got)[0].get<float>(), (*got)[1].get<float>(),
                              (*got)[2].get<float>(), (*got)[3].get<float>());
        return Compare(s, *got, what);
    }
    auto got = ReadScriptField(*c, field, error);
    if (!got) return Failure{what, error};
    return Compare(s, *got, what);
}

Outcome ExpectComponent(AutoplayRun&, StepJson s) {
    const std::string name = s["expect_component"];
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(name);
    // An unknown type fails even for a count of 0, so a misspelt name cannot pass as "none alive".
    if (!type) return Failure{"a component type " + Excerpt(name, 60), "no such type"};
    GameObject* under = nullptr;
    if (s.contains("path")) {
        under = FindByPath(s["path"].get<std::string>());
        // The same holds for the path: a missing parent is reported, not counted as zero
        // components.
        if (!under) return Failure{"an object at " + Excerpt(s["path"].get<std::string>()), "none"};
    }
    // Counts derived types as well, and with a path includes the components on that object itself,
    // not just those below it.
    const int got = CountLiveComponents(*type, under);
    const std::string what = "live " + name + " components";
    if (s.contains("count") && got != s["count"].get<int>())
        return Failure{fmt::format("{} {}", s["count"].get<int>(), what), std::to_string(got)};
    // "count" may be combined with bounds; with neither, the step only proves that the type and
    // the path exist.
    return Bounds(s, got, "the number of " + what, std::to_string(got));
}

}  // namespace

// Adds the expectations to the table that Steps() builds. Assigning through [] replaces an entry
// of the same name, so a kind added earlier by another function would be lost here.
void AddExpectations(StepTable& t) {
    t["expect_scene"] = {ExpectScene};
    t["expect_active"] = {ExpectActive};
    t["expect_exists"] = {ExpectExists};
    t["expect_text"] = {ExpectText};
    t["expect_pref"] = {ExpectPref};
    t["expect_time_scale"] = {ExpectTimeScale};
    t["expect_log"] = {ExpectLog};
    t["expect_no_log"] = {ExpectNoLog};
    t["expect_event"] = {ExpectEvent};
    t["expect_no_event"] = {ExpectNoEvent};
    t["expect_moved"] = {ExpectMoved};
    // Shares its function with expect_moved, which looks at the step's key to know what to
    // measure.
    t["expect_turned"] = {ExpectMoved};
    t["expect_static"] = {ExpectStatic};
    t["expect_field"] = {ExpectField};
    t["expect_component"] = {ExpectComponent};
}

}  // namespace longshot

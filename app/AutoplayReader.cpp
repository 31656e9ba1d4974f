/*
 * Turns script text into checked steps: a line is screened for length and nesting, parsed as JSON,
 * matched to exactly one step kind, and then its keys and values are tested. A check returns an
 * empty string for a good step, or a phrase for what was expected, which the line reader builds
 * into its message and the script reader prefixes with file and line. The code that runs the steps
 * reads entries without type tests, so a check loosened here can make it throw later. Kinds, their
 * extra keys and their checks sit in one table, which an until step goes through again for its
 * inner expectation.
 */
#include "app/AutoplayReader.hpp"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>

#include "engine/core/WallClock.hpp"

namespace longshot {

using json = nlohmann::json;

namespace {

// No step needs deeper nesting than a field reference inside an until; deeper input is refused
// before it is parsed, so nothing walks it recursively.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxLine = 64 * 1024;
// Equal to 16 MiB, applied to the file's size and again to the bytes actually read.
constexpr uintmax_t kMaxScript = 16u << 20;
// This limit and the next are also written out in the messages below ("0..10000000",
// "-10000..10000"), so change them together.
constexpr double kMaxSeconds = 1e7;
constexpr double kMaxAxis = 1e4;

// ---- checks of single entries ----
bool IsCount(const json& j, int64_t max = kMaxFrames) {
    // A number written as 5.0 is a float to the parser and is refused here, even though its value
    // is whole.
    if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(max);
    return j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= max;
}
bool IsInt(const json& j) {
    // The unsigned branch is needed: 18446744073709551615 read as int64_t would become -1 and seem
    // to fit.
    if (j.is_number_unsigned())
        return j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    return j.is_number_integer() && j.get<int64_t>() >= std::numeric_limits<int>::min() &&
           j.get<int64_t>() <= std::numeric_limits<int>::max();
}
bool IsNumber(const json& j, double limit = std::numeric_limits<float>::max()) {
    // Steps read many of these values as float, so the default limit keeps that conversion within
    // range.
    return j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= limit;
}
bool IsSeconds(const json& j) {
    return IsNumber(j, kMaxSeconds) && j.get<double>() >= 0;
}
bool IsPoint(const json& j, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (const json& c : j)
        if (!IsNumber(c, 1e7)) return false;
    return true;
}
bool IsColor(const json& j) {
    if (!j.is_array() || j.size() != 4) return false;
    for (const json& c : j)
        if (!IsNumber(c) || c.get<double>() < 0 || c.get<double>() > 255) return false;
    return true;
}
bool IsNames(const json& j) {
    // Accepts one non-empty name or an array of 1 to 16 of them.
    if (j.is_string()) return !j.get<std::string>().empty();
    if (!j.is_array() || j.empty() || j.size() > 16) return false;
    for (const json& n : j)
        if (!n.is_string() || n.get<std::string>().empty()) return false;
    return true;
}
// "name" or "name[index]".
bool IsFieldName(const std::string& s) {
    if (s.empty()) return false;
    const size_t open = s.find('[');
    if (open == std::string::npos) return s.find(']') == std::string::npos;
    // In "kills[12]" the bracket is at 5 and the part from it on is 4 characters long. The limits
    // 3 and 11 allow one to nine digits, so the index fits an int; "[12]" has no name and
    // "kills[]" no digit, and both are refused.
    if (open == 0 || s.back() != ']' || s.size() - open < 3 || s.size() - open > 11) return false;
    // This also refuses a second index: in "a[1][2]" the inner "]" is not a digit.
    for (size_t i = open + 1; i + 1 < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// ---- the forms of the steps ----
using Check = std::string (*)(const json& step);

bool Has(const json& s, const char* k) {
    return s.contains(k);
}
// A key counts by being present, even when its value is null.
int CountOf(const json& s, std::initializer_list<const char*> keys) {
    int n = 0;
    for (const char* k : keys) n += s.contains(k);
    return n;
}

// Reading a missing key through the const operator[] is undefined in nlohmann, so callers pass a
// key known to be in the step.
std::string NeedString(const json& s, const std::string& key) {
    if (s[key].is_string() && !s[key].get<std::string>().empty()) return "";
    return "\"" + key + "\": a non-empty string";
}

// "frames": N or "seconds": S, exactly one, besides the step's own key.
std::string Duration(const json& s, const char* what) {
    if (CountOf(s, {"frames", "seconds"}) != 1)
        return std::string(what) + " with either \"frames\": N or \"seconds\": S";
    if (Has(s, "frames") && !IsCount(s["frames"])) return "\"frames\": a whole number 0..100000000";
    if (Has(s, "seconds") && !IsSeconds(s["seconds"]))
        return "\"seconds\": a number of seconds 0..10000000";
    return "";
}

// {"component": C, "field" or "method": F, "path": P (optional)}
std::string Member(const json& s, const std::string& key, const char* member) {
    const json& m = s[key];
    const std::string form =
        "\"" + key + "\": {\"component\": C, \"" + member + "\": NAME} with an optional \"path\"";
    if (!m.is_object()) return form;
    // An unlisted key is refused, so a misspelt "path" is reported instead of quietly searching
    // every object.
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it.key() != "component" && it.key() != member && it.key() != "path") return form;
    if (!m.contains("component") || !m["component"].is_string() || !m.contains(member) ||
        !m[member].is_string())
        return form;
    if (m.contains("path") && (!m["path"].is_string() || m["path"].get<std::string>().empty()))
        return form;
    // The comparison goes through std::string because two char pointers would compare by address.
    // An index is meaningful for fields alone, so method names skip this test.
    if (std::string(member) == "field" && !IsFieldName(m["field"].get<std::string>()))
        return "\"field\": a name, or a name with an index (\"kills[12]\")";
    return "";
}

// One value key out of a set, with a checker each.
struct ValueKey {
    const char* key;
    bool (*fits)(const json&);
    const char* what;
};
bool AnyBool(const json& j) {
    return j.is_boolean();
}
bool AnyString(const json& j) {
    return j.is_string();
}
bool AnyNumber(const json& j) {
    return IsNumber(j);
}
// The default limit of IsCount is the one for frames; lengths are held to the range of int
// instead.
bool AnyCount(const json& j) {
    return IsCount(j, std::numeric_limits<int>::max());
}
bool AnyValue(const json&) {
    return true;
}

std::string OneValue(const json& s, std::initializer_list<ValueKey> keys, bool boundsAllowed,
                     const std::string& form) {
    // Counts the value keys that are present; a step needs exactly one of them, or bounds in their
    // place.
    int forms = 0;
    for (const ValueKey& k : keys) {
        if (!s.contains(k.key)) continue;
        ++forms;
        // A value of the wrong type is reported before the number of keys is judged, so the
        // message names the key at fault.
        if (!k.fits(s[k.key])) return "\"" + std::string(k.key) + "\": " + k.what;
    }
    const int bounds = CountOf(s, {"at_least", "at_most"});
    for (const char* b : {"at_least", "at_most"})
        if (s.contains(b) && !IsNumber(s[b])) return "\"" + std::string(b) + "\": a number";
    if (bounds && !boundsAllowed) return form;
    // {"int": 3} gives forms 1 and bounds 0 and passes. {"at_least": 1, "at_most": 5} gives 0 and
    // 2 and passes too. {"int": 3, "at_least": 1} gives 1 and 1 and is refused, as is a step with
    // neither.
    if (!(forms == 1 && bounds == 0) && !(forms == 0 && bounds > 0)) return form;
    if (s.contains("tolerance") && !(IsNumber(s["tolerance"]) && s["tolerance"] >= 0))
        return "\"tolerance\": a number 0 or more";
    return "";
}

std::string CheckFrames(const json& s) {
    return IsCount(s["frames"]) ? "" : "\"frames\": a whole number 0..100000000";
}
std::string CheckSeconds(const json& s) {
    // Neither kind lists the other's key as an extra, so a step holding both was refused earlier
    // and this finds the step's own key.
    const std::string k = s.contains("seconds") ? "seconds" : "real_seconds";
    return IsSeconds(s[k]) ? "" : "\"" + k + "\": a number of seconds 0..10000000";
}
std::string CheckHold(const json& s) {
    if (!IsNames(s["hold"])) return "\"hold\": a button or key name, or an array of them";
    return Duration(s, "\"hold\"");
}
std::string CheckAxis(const json& s) {
    if (!s["axis"].is_string() || !Has(s, "value") || !IsNumber(s["value"], kMaxAxis))
        return "\"axis\": a name with \"value\": a number -10000..10000";
    return Duration(s, "\"axis\"");
}
std::string CheckAxes(const json& s) {
    const json& a = s["axes"];
    // The step must drive at least one axis and at most 16.
    bool ok = a.is_object() && !a.empty() && a.size() <= 16;
    if (ok)
        for (auto it = a.begin(); it != a.end(); ++it) ok = ok && IsNumber(*it, kMaxAxis);
    if (!ok) return "\"axes\": {NAME: a number -10000..10000, ...}";
    return Duration(s, "\"axes\"");
}
std::string CheckDrag(const json& s) {
    // Zero frames pass, which is why DragFrame has to guard its division by the count.
    if (!s["drag"].is_string() || !Has(s, "to") || !IsPoint(s["to"], 2) || !Has(s, "frames") ||
        !IsCount(s["frames"]))
        return "\"drag\": a path with \"to\": [X, Y] and \"frames\": N";
    return "";
}
std::string CheckAim(const json& s) {
    // Both keys name a step, so KindOf has already refused an entry that has the two together.
    const std::string k = s.contains("aim") ? "aim" : "aim_tag";
    if (auto bad = NeedString(s, k); !bad.empty()) return bad;
    if (Has(s, "offset") && !IsPoint(s["offset"], 3)) return "\"offset\": [X, Y, Z]";
    return "";
}
std::string CheckSetPref(const json& s) {
    if (!s["set_pref"].is_string() || CountOf(s, {"int", "string"}) != 1 ||
        (Has(s, "int") && !IsInt(s["int"])) || (Has(s, "string") && !s["string"].is_string()))
        return "\"set_pref\": a key with either \"int\": a 32-bit integer or \"string\": S";
    return "";
}
std::string CheckSetStatic(const json& s) {
    if (auto bad = NeedString(s, "set_static"); !bad.empty()) return bad;
    return OneValue(s,
                    {{"int", IsInt, "an integer"},
                     {"float", AnyNumber, "a number"},
                     {"bool", AnyBool, "true or false"},
                     {"string", AnyString, "a string"},
                     {"color", IsColor, "[R, G, B, A] in 0..255"}},
                    false,
                    "\"set_static\": a name with one of \"int\", \"float\", \"bool\", \"string\", "
                    "\"color\"");
}
std::string CheckExpectStatic(const json& s) {
    if (auto bad = NeedString(s, "expect_static"); !bad.empty()) return bad;
    // Bounds are allowed here, so a name with just "at_least": 3 is complete without a value key.
    return OneValue(s,
                    {{"int", IsInt, "an integer"},
                     {"float", AnyNumber, "a number"},
                     {"bool", AnyBool, "true or false"},
                     {"string", AnyString, "a string"},
                     {"color", IsColor, "[R, G, B, A] in 0..255"}},
                    true,
                    "\"expect_static\": a name with one of \"int\", \"float\", \"bool\", "
                    "\"string\", \"color\", or \"at_least\" / \"at_most\"");
}
std::string CheckSetField(const json& s) {
    if (auto bad = Member(s, "set_field", "field"); !bad.empty()) return bad;
    return OneValue(s,
                    {{"int", IsInt, "an integer"},
                     {"float", AnyNumber, "a number"},
                     {"bool", AnyBool, "true or false"},
                     {"string", AnyString, "a string"},
                     {"value", AnyValue, "a value"}},
                    false,
                    "\"set_field\" with one of \"int\", \"float\", \"bool\", \"string\", "
                    "\"value\"");
}
std::string CheckExpectField(const json& s) {
    if (auto bad = Member(s, "expect_field", "field"); !bad.empty()) return bad;
    return OneValue(s,
                    {{"int", IsInt, "an integer"},
                     {"float", AnyNumber, "a number"},
                     {"bool", AnyBool, "true or false"},
                     {"string", AnyString, "a string"},
                     {"length", AnyCount, "a whole number"},
                     {"active", AnyBool, "true or false"},
                     {"text", AnyString, "a string"},
                     {"text_contains", AnyString, "a string"},
                     {"color", IsColor, "[R, G, B, A] in 0..255"},
                     {"interactable", AnyBool, "true or false"},
                     {"fill", AnyNumber, "a number"}},
                    true,
                    "\"expect_field\" with one of \"int\", \"float\", \"bool\", \"string\", "
                    "\"length\", \"active\", \"text\", \"text_contains\", \"color\", "
                    "\"interactable\", \"fill\", or \"at_least\" / \"at_most\"");
}
// An argument of call: a number, a bool, a string (an object path where the method takes an
// object), null, or {"field": {"component": C, "field": F}}.
std::string CheckCall(const json& s) {
    if (auto bad = Member(s, "call", "method"); !bad.empty()) return bad;
    if (!Has(s, "args")) return "";
    const json& a = s["args"];
    // An empty array passes and means the same as leaving "args" out.
    if (!a.is_array() || a.size() > 1) return "\"args\": an array of at most one argument";
    for (const json& arg : a) {
        // Whole numbers and floats are judged apart: 3000000000 is an integer to the parser and
        // fails IsInt, while 3e9 is a float and passes IsNumber. A field argument goes through
        // Member, so its name and index follow the same rules as in set_field.
        if (arg.is_object()) {
            if (arg.size() != 1 || !arg.contains("field") || !Member(arg, "field", "field").empty())
                return "an argument {\"field\": {\"component\": C, \"field\": F}}";
        } else if (!(arg.is_boolean() || arg.is_string() || arg.is_null() ||
                     (arg.is_number_integer() ? IsInt(arg) : IsNumber(arg)))) {
            return "an argument that is a number, a bool, a string, null or {\"field\": ...}";
        }
    }
    return "";
}
std::string CheckSetClock(const json& s) {
    // The type test comes first because get would throw on anything but a string.
    if (!s["set_clock"].is_string() || !engine::WallClock::Parse(s["set_clock"].get<std::string>()))
        return "\"set_clock\": a local time \"YYYY-MM-DD HH:MM:SS\"";
    return "";
}
std::string CheckAdvanceClock(const json& s) {
    // The limit is on the absolute value, so a negative number of seconds passes as well.
    return IsNumber(s["advance_clock"], 1e10) ? "" : "\"advance_clock\": a number of seconds";
}
std::string CheckBool(const json& s) {
    // Taking the first key works because focus and background list no extras, so the step's own
    // key is the only one left. It would not do for a kind with extras: nlohmann keeps keys
    // sorted, and an extra could come first.
    const std::string k = s.begin().key();
    return s[k].is_boolean() ? "" : "\"" + k + "\": true or false";
}
std::string CheckPathBool(const json& s) {
    const std::string k = s.contains("expect_active") ? "expect_active" : "expect_exists";
    if (!s[k].is_string() || !Has(s, "value") || !s["value"].is_boolean())
        return "\"" + k + "\": a path with \"value\": true or false";
    return "";
}
std::string CheckExpectText(const json& s) {
    if (!s["expect_text"].is_string() || CountOf(s, {"equals", "contains"}) != 1 ||
        (Has(s, "equals") && !s["equals"].is_string()) ||
        (Has(s, "contains") && !s["contains"].is_string()))
        return "\"expect_text\": a path with \"equals\": S or \"contains\": S";
    return "";
}
std::string CheckExpectPref(const json& s) {
    // Unlike in expect_static, "at_least" counts here as one of the value forms and must be an
    // integer, so it cannot be joined with "int".
    if (!s["expect_pref"].is_string() || CountOf(s, {"int", "at_least", "string"}) != 1 ||
        (Has(s, "int") && !IsInt(s["int"])) || (Has(s, "at_least") && !IsInt(s["at_least"])) ||
        (Has(s, "string") && !s["string"].is_string()))
        return "\"expect_pref\": a key with one of \"int\": I, \"at_least\": I, \"string\": S";
    return "";
}
std::string CheckTimeScale(const json& s) {
    // IsNumber has to come before the comparison with 0, here and in the other checks: nlohmann
    // orders values of different types by their type, so a string would count as greater than a
    // number and pass.
    if (!IsNumber(s["expect_time_scale"]) ||
        (Has(s, "tolerance") && !(IsNumber(s["tolerance"]) && s["tolerance"] >= 0)))
        return "\"expect_time_scale\": a number, with an optional \"tolerance\"";
    return "";
}
std::string CheckMoved(const json& s) {
    const std::string k = s.contains("expect_moved") ? "expect_moved" : "expect_turned";
    // The two bounds may be given together, but at least one is needed and neither may be
    // negative.
    const int bounds = CountOf(s, {"at_least", "at_most"});
    if (!s[k].is_string() || bounds == 0 ||
        (Has(s, "at_least") && !(IsNumber(s["at_least"]) && s["at_least"] >= 0)) ||
        (Has(s, "at_most") && !(IsNumber(s["at_most"]) && s["at_most"] >= 0)))
        return "\"" + k + "\": a path with \"at_least\" and/or \"at_most\": a number";
    return "";
}
std::string CheckExpectComponent(const json& s) {
    // An exact "count" excludes the bounds, while the bounds may be combined to give a range.
    if (!s["expect_component"].is_string() || CountOf(s, {"count", "at_least", "at_most"}) == 0 ||
        (Has(s, "count") && CountOf(s, {"at_least", "at_most"}) > 0))
        return "\"expect_component\": a type with \"count\": N, or \"at_least\" / \"at_most\"";
    for (const char* k : {"count", "at_least", "at_most"})
        if (Has(s, k) && !IsCount(s[k], std::numeric_limits<int>::max()))
            return "\"" + std::string(k) + "\": a whole number";
    if (Has(s, "path") && !s["path"].is_string()) return "\"path\": an object path";
    return "";
}
// Declared ahead because the table below refers to it, while its body needs Validate, which reads
// that table.
std::string CheckUntil(const json& s);

// Every step: its key, the other keys it may carry, and the check of its form.
struct Form {
    std::set<std::string> extra;
    Check check;
};
std::string StringStep(const json& s) {
    // Suits only kinds without extra keys, for the same reason as CheckBool.
    return NeedString(s, s.begin().key());
}

// Built on first use and shared from then on. A new kind needs an entry here and one in the step
// table, and a place in RunsFrames if it takes frames.
const std::map<std::string, Form>& Forms() {
    static const std::map<std::string, Form> forms{
        {"frames", {{}, CheckFrames}},
        {"seconds", {{}, CheckSeconds}},
        {"real_seconds", {{}, CheckSeconds}},
        {"press", {{}, StringStep}},
        {"hold", {{"frames", "seconds"}, CheckHold}},
        {"axis", {{"value", "frames", "seconds"}, CheckAxis}},
        {"axes", {{"frames", "seconds"}, CheckAxes}},
        {"click", {{}, StringStep}},
        {"drag", {{"to", "frames"}, CheckDrag}},
        {"aim", {{"offset"}, CheckAim}},
        {"aim_tag", {{"offset"}, CheckAim}},
        {"set_pref", {{"int", "string"}, CheckSetPref}},
        {"set_static", {{"int", "float", "bool", "string", "color"}, CheckSetStatic}},
        {"set_field", {{"int", "float", "bool", "string", "value"}, CheckSetField}},
        {"call", {{"args"}, CheckCall}},
        {"set_clock", {{}, CheckSetClock}},
        {"advance_clock", {{}, CheckAdvanceClock}},
        {"load_scene", {{}, StringStep}},
        {"focus", {{}, CheckBool}},
        {"background", {{}, CheckBool}},
        {"until", {{"timeout_frames"}, CheckUntil}},
        {"screenshot", {{}, StringStep}},
        {"expect_scene", {{}, StringStep}},
        {"expect_active", {{"value"}, CheckPathBool}},
        {"expect_exists", {{"value"}, CheckPathBool}},
        {"expect_text", {{"equals", "contains"}, CheckExpectText}},
        {"expect_pref", {{"int", "at_least", "string"}, CheckExpectPref}},
        {"expect_time_scale", {{"tolerance"}, CheckTimeScale}},
        {"expect_log", {{}, StringStep}},
        {"expect_no_log", {{}, StringStep}},
        {"expect_moved", {{"at_least", "at_most"}, CheckMoved}},
        {"expect_turned", {{"at_least", "at_most"}, CheckMoved}},
        {"expect_static",
         {{"int", "float", "bool", "string", "color", "tolerance", "at_least", "at_most"},
          CheckExpectStatic}},
        {"expect_field",
         {{"int", "float", "bool", "string", "length", "active", "text", "text_contains", "color",
           "interactable", "fill", "tolerance", "at_least", "at_most"},
          CheckExpectField}},
        {"expect_component", {{"count", "at_least", "at_most", "path"}, CheckExpectComponent}},
        {"expect_event", {{}, StringStep}},
        {"expect_no_event", {{}, StringStep}},
    };
    return forms;
}

// The step's kind: the one key of the object that names a step ("frames" also modifies hold,
// axis, axes and drag, "seconds" hold, axis and axes).
std::string KindOf(const json& s, std::string& why) {
    std::string kind;
    for (auto it = s.begin(); it != s.end(); ++it) {
        // Unknown keys are passed over here; Validate reports them once the kind is known.
        if (!Forms().count(it.key())) continue;
        // {"hold": "Fire", "frames": 10} skips "frames" and gives "hold", while {"frames": 10} has
        // one key and is a step itself. {"frames": 10, "seconds": 1} skips both and ends as an
        // unknown step.
        if ((it.key() == "frames" || it.key() == "seconds") && s.size() > 1) continue;
        if (!kind.empty()) {
            why = "one step per line, got \"" + Excerpt(kind, 40) + "\" and \"" +
                  Excerpt(it.key(), 40) + "\"";
            return "";
        }
        kind = it.key();
    }
    if (kind.empty())
        why =
            "a known step (frames, seconds, press, hold, axis, axes, click, drag, aim, "
            "set_pref, set_static, set_field, call, set_clock, load_scene, focus, until, "
            "screenshot, expect_...)";
    return kind;
}

// The order matters: the kind is settled first, then unlisted keys are refused, and the kind's own
// check runs last. That check may therefore index its key without testing for it. The kind is set
// even when a later test fails, so it counts only if the result is empty.
std::string Validate(const json& s, std::string& kind) {
    if (!s.is_object() || s.empty()) return "a JSON object naming one step";
    std::string why;
    kind = KindOf(s, why);
    if (kind.empty()) return why;
    const Form& form = Forms().at(kind);
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.key() != kind && !form.extra.count(it.key()))
            return "no entry \"" + Excerpt(it.key(), 40) + "\" in a " + kind + " step";
    return form.check(s);
}

std::string CheckUntil(const json& s) {
    std::string inner;
    if (!s["until"].is_object()) return "\"until\": an expectation object";
    // An until inside an until is validated in turn and then refused by the next test, since its
    // kind is not an expectation. The nesting limit keeps this recursion short.
    if (auto bad = Validate(s["until"], inner); !bad.empty()) return "\"until\": " + bad;
    if (!IsExpectation(inner)) return "\"until\": an expectation object";
    if (!Has(s, "timeout_frames") || !IsCount(s["timeout_frames"]))
        return "\"until\" with \"timeout_frames\": N";
    return "";
}

// Deepest nesting of brackets outside strings; stops counting past the limit.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside strings do not nest. The escape flag keeps a quote after a backslash
        // from ending the string, and it covers one character, so a doubled backslash before a
        // quote still lets the string end.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        // Surplus closing brackets take the depth below zero; such text is left for the parser to
        // refuse.
        if (c == ']' || c == '}') --depth;
        // The result is then 17, which is all the caller needs to see that 16 was passed.
        if (deepest > kMaxDepth) break;
    }
    return deepest;
}

}  // namespace

// These are the kinds whose entry in the step table has true after the start function; the two
// lists must agree.
bool RunsFrames(const std::string& k) {
    static const std::set<std::string> kinds{"frames", "seconds", "real_seconds", "press",
                                             "hold",   "axis",    "axes",         "click",
                                             "drag",   "until",   "screenshot"};
    return kinds.count(k) > 0;
}

// The name alone decides, so a new step with this prefix can be used in until without being listed
// anywhere for it.
bool IsExpectation(const std::string& k) {
    return k.starts_with("expect_");
}

std::string Excerpt(std::string_view text, size_t max) {
    std::string out;
    const size_t n = std::min(text.size(), max);
    for (size_t i = 0; i < n; ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters, turning all non-ASCII text into question marks.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    // Never end inside a UTF-8 sequence.
    if (text.size() > max) {
        // Trailing continuation bytes go first, then the lead byte they belong to. Cutting "abé"
        // to 3 bytes leaves "ab" and a lone lead byte, which is dropped. A complete character at
        // the cut is dropped too, which costs one character but needs no length decoding.
        while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80)
            out.pop_back();
        if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
        // The number shown is the size in bytes, so it exceeds the visible characters in non-ASCII
        // text.
        out += fmt::format("... ({} characters)", text.size());
    }
    return out;
}

LineKind ReadAutoplayLine(std::string_view text, AutoplayStep& step, std::string& why) {
    // Blank and comment lines are skipped before the length test, so a comment may be of any
    // length. Counting "\r" as blank lets files with Windows line ends work.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || text[first] == '#') return LineKind::Skip;
    if (text.size() > kMaxLine) {
        why = fmt::format("expected a line of at most {} characters, got {}", kMaxLine,
                          Excerpt(text));
        return LineKind::Bad;
    }
    if (NestingDepth(text) > kMaxDepth) {
        why =
            fmt::format("expected a step nested at most {} deep, got {}", kMaxDepth, Excerpt(text));
        return LineKind::Bad;
    }
    // The last argument turns exceptions off; text that does not parse gives a discarded value,
    // tested next.
    json entry = json::parse(text, nullptr, false);
    if (entry.is_discarded()) {
        why = "expected a JSON object, got " + Excerpt(text);
        return LineKind::Bad;
    }
    std::string kind;
    if (auto bad = Validate(entry, kind); !bad.empty()) {
        why = "expected " + bad + ", got " + Excerpt(text);
        return LineKind::Bad;
    }
    // The step is filled in only on success, so a skipped or bad line leaves the caller's object
    // as it was.
    step.entry = std::move(entry);
    step.kind = std::move(kind);
    return LineKind::Step;
}

bool ReadAutoplayScript(const std::string& file, std::vector<AutoplayStep>& steps,
                        std::string& error) {
    namespace fs = std::filesystem;
    const std::string shown = Excerpt(file, 200);
    auto fail = [&](int line, const std::string& why) {
        error = fmt::format("autoplay: {}:{}: {}", shown, line, why);
        return false;
    };
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec || !fs::exists(st)) return fail(0, "expected a readable script, got no such file");
    // A pipe is fine (a script made on the fly); a folder holds no steps.
    if (fs::is_directory(st)) return fail(0, "expected a readable script, got a folder");
    // A pipe has no size to ask for, so only regular files are tested here. A failed query returns
    // the largest value, which would look too big without the test of ec; the count in the loop
    // below then applies the limit.
    if (fs::is_regular_file(st) && fs::file_size(file, ec) > kMaxScript && !ec)
        return fail(0, fmt::format("expected a script of at most {} bytes, got {}", kMaxScript,
                                   fs::file_size(file, ec)));
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(0, "expected a readable script, got a file that cannot be opened");
    std::string text;
    int line = 0;
    // Cleared only once the file is open, so an earlier failure leaves the caller's list alone. A
    // failure further on leaves the steps read so far, so the list counts only when the result is
    // true.
    steps.clear();
    uintmax_t bytes = 0;
    while (std::getline(in, text)) {
        ++line;
        // The extra 1 is for the newline that getline removes. Counting here also limits pipes and
        // files that grow while being read.
        bytes += text.size() + 1;
        if (bytes > kMaxScript)
            return fail(line,
                        fmt::format("expected a script of at most {} bytes, got more", kMaxScript));
        AutoplayStep step;
        std::string why;
        switch (ReadAutoplayLine(text, step, why)) {
            case LineKind::Skip:
                continue;
            case LineKind::Bad:
                return fail(line, why);
            case LineKind::Step:
                // Skipped lines are counted as well, so the number matches what an editor shows.
                step.line = line;
                steps.push_back(std::move(step));
                break;
        }
    }
    // A script of blank lines and comments succeeds with an empty list.
    return true;
}

}  // namespace longshot

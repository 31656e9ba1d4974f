#include "app/Autoplay.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <set>

#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/prefs/PlayerPrefs.hpp"

namespace longshot {

using json = nlohmann::json;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Time;

namespace {

// Every step, with the keys it may carry (the first key names the step).
const std::vector<std::pair<std::string, std::set<std::string>>>& StepKinds() {
    static const std::vector<std::pair<std::string, std::set<std::string>>> kinds{
        {"frames", {}},
        {"seconds", {}},
        {"real_seconds", {}},
        {"press", {}},
        {"hold", {"frames"}},
        {"axis", {"value", "frames"}},
        {"click", {}},
        {"drag", {"to", "frames"}},
        {"aim", {}},
        {"aim_tag", {}},
        {"set_pref", {"int", "string"}},
        {"until", {"timeout_frames"}},
        {"screenshot", {}},
        {"expect_scene", {}},
        {"expect_active", {"value"}},
        {"expect_exists", {"value"}},
        {"expect_text", {"equals", "contains"}},
        {"expect_pref", {"int", "at_least", "string"}},
        {"expect_time_scale", {"tolerance"}},
        {"expect_log", {}},
        {"expect_moved", {"at_least"}},
        {"expect_turned", {"at_least"}},
    };
    return kinds;
}

bool IsExpectation(const std::string& k) {
    return k.starts_with("expect_");
}

// Which way an object faces on the ground, in degrees about +Y (0 along +Z).
float Heading(const GameObject& go) {
    const engine::Vector3 f = go.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

std::string Show(const json& j) {
    return j.dump();
}

std::optional<engine::Vector3> TargetOf(const json& entry) {
    if (entry.contains("aim")) {
        if (GameObject* go = FindByPath(entry["aim"])) return go->transform().position();
        return std::nullopt;
    }
    // Nearest object with the tag, from the main view.
    const std::string tag = entry["aim_tag"];
    GameObject* cam = GameObject::FindWithTag("MainCamera");
    engine::Vector3 from = cam ? cam->transform().position() : engine::Vector3(0);
    GameObject* best = nullptr;
    float bestD = INFINITY;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) {
        float d = glm::length(go->transform().position() - from);
        if (d < bestD) bestD = d, best = go;
    }
    if (!best) return std::nullopt;
    return best->transform().position();
}

}  // namespace

GameObject* FindByPath(const std::string& path) {
    engine::Engine& e = engine::Engine::Get();
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (engine::Scene* s : {&e.activeScene(), &e.persistentScene()})
        for (GameObject* root : s->roots()) {
            if (root->name != first) continue;
            if (slash == std::string::npos) return root;
            if (engine::Transform* t =
                    root->transform().Find(std::string_view(path).substr(slash + 1)))
                return &t->gameObject();
        }
    return nullptr;
}

std::optional<std::string> AutoplayDriver::Validate(const json& step, std::string& kind) {
    if (!step.is_object() || step.empty()) return "a JSON object naming one step";
    const auto& kinds = StepKinds();
    const std::set<std::string>* extra = nullptr;
    for (const auto& [k, ex] : kinds)
        if (step.contains(k)) {
            // "frames" is also a modifier of hold and axis: the step is the other key.
            if (k == "frames" && step.size() > 1) continue;
            kind = k;
            extra = &ex;
            break;
        }
    if (!extra)
        return "a known step (frames, seconds, press, hold, axis, click, drag, aim, set_pref, "
               "until, screenshot, expect_...)";
    for (auto it = step.begin(); it != step.end(); ++it)
        if (it.key() != kind && !extra->count(it.key()))
            return "no entry \"" + it.key() + "\" in a " + kind + " step";
    auto num = [&](const char* k) { return step.contains(k) && step[k].is_number(); };
    auto str = [&](const char* k) { return step.contains(k) && step[k].is_string(); };
    auto nonneg = [&](const char* k) { return num(k) && step[k].get<double>() >= 0; };
    if (kind == "frames" && !(step["frames"].is_number_integer() && nonneg("frames")))
        return "\"frames\": a whole number";
    if ((kind == "seconds" || kind == "real_seconds") && !nonneg(kind.c_str()))
        return "a number of seconds";
    if ((kind == "press" || kind == "click" || kind == "aim" || kind == "aim_tag" ||
         kind == "screenshot" || kind == "expect_scene" || kind == "expect_log") &&
        !str(kind.c_str()))
        return "\"" + kind + "\": a string";
    if (kind == "hold" && !(str("hold") && step.contains("frames") &&
                            step["frames"].is_number_integer() && nonneg("frames")))
        return "\"hold\": a name with \"frames\": N";
    if (kind == "axis" && !(str("axis") && num("value") && step.contains("frames") &&
                            step["frames"].is_number_integer() && nonneg("frames")))
        return "\"axis\": a name with \"value\": V and \"frames\": N";
    if (kind == "drag" &&
        !(str("drag") && step.contains("to") && step["to"].is_array() && step["to"].size() == 2 &&
          step["to"][0].is_number() && step["to"][1].is_number() && step.contains("frames") &&
          step["frames"].is_number_integer() && nonneg("frames")))
        return "\"drag\": a path with \"to\": [X, Y] and \"frames\": N";
    if (kind == "set_pref" &&
        !(str("set_pref") && (step.contains("int") != step.contains("string")) &&
          (!step.contains("int") || step["int"].is_number_integer()) &&
          (!step.contains("string") || step["string"].is_string())))
        return "\"set_pref\": a key with either \"int\": I or \"string\": S";
    if (kind == "until") {
        std::string inner;
        if (!step["until"].is_object() || Validate(step["until"], inner) || !IsExpectation(inner))
            return "\"until\": an expectation object";
        if (!(step.contains("timeout_frames") && step["timeout_frames"].is_number_integer() &&
              nonneg("timeout_frames")))
            return "\"until\" with \"timeout_frames\": N";
    }
    if ((kind == "expect_active" || kind == "expect_exists") &&
        !(str(kind.c_str()) && step.contains("value") && step["value"].is_boolean()))
        return "\"" + kind + "\": a path with \"value\": true or false";
    if (kind == "expect_text" && !(str("expect_text") && (str("equals") != str("contains"))))
        return "\"expect_text\": a path with \"equals\": S or \"contains\": S";
    if (kind == "expect_pref") {
        int forms = step.contains("int") + step.contains("at_least") + step.contains("string");
        if (!str("expect_pref") || forms != 1 ||
            (step.contains("int") && !step["int"].is_number_integer()) ||
            (step.contains("at_least") && !step["at_least"].is_number_integer()) ||
            (step.contains("string") && !str("string")))
            return "\"expect_pref\": a key with one of \"int\": I, \"at_least\": I, \"string\": S";
    }
    if ((kind == "expect_moved" || kind == "expect_turned") &&
        !(str(kind.c_str()) && nonneg("at_least")))
        return "\"" + kind + "\": a path with \"at_least\": a number";
    if (kind == "expect_time_scale" &&
        !(num("expect_time_scale") && (!step.contains("tolerance") || nonneg("tolerance"))))
        return "\"expect_time_scale\": a number, with an optional \"tolerance\"";
    return std::nullopt;
}

std::optional<AutoplayDriver> AutoplayDriver::Load(const std::string& file, AutoplayHooks hooks,
                                                   std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("autoplay: {}:0: expected a readable script, got no such file", file);
        return std::nullopt;
    }
    AutoplayDriver d;
    d.file_ = file;
    d.hooks_ = std::move(hooks);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') continue;
        json entry;
        try {
            entry = json::parse(text);
        } catch (const json::exception&) {
            error =
                fmt::format("autoplay: {}:{}: expected a JSON object, got {}", file, line, text);
            return std::nullopt;
        }
        std::string kind;
        if (auto why = Validate(entry, kind)) {
            error =
                fmt::format("autoplay: {}:{}: expected {}, got {}", file, line, *why, Show(entry));
            return std::nullopt;
        }
        d.steps_.push_back({line, std::move(entry), kind});
    }
    return d;
}

bool AutoplayDriver::Fail(const Step& s, const std::string& expected, const std::string& got,
                          int code) {
    failure_ = fmt::format("autoplay: {}:{}: expected {}, got {}", file_, s.line, expected, got);
    engine::LogError("{}", failure_);
    exitCode_ = code;
    done_ = true;
    return false;
}

std::optional<std::pair<std::string, std::string>> AutoplayDriver::Check(const json& entry) {
    using R = std::pair<std::string, std::string>;
    if (entry.contains("expect_scene")) {
        std::string want = entry["expect_scene"], got = engine::SceneManager::GetActiveScene().name;
        if (want != got) return R{"scene \"" + want + "\"", "\"" + got + "\""};
    } else if (entry.contains("expect_active")) {
        std::string path = entry["expect_active"];
        bool want = entry["value"];
        GameObject* go = FindByPath(path);
        if (!go) return R{"object " + path + (want ? " active" : " inactive"), "no such object"};
        if (go->activeInHierarchy() != want)
            return R{"object " + path + (want ? " active" : " inactive"),
                     want ? "inactive" : "active"};
    } else if (entry.contains("expect_exists")) {
        std::string path = entry["expect_exists"];
        bool want = entry["value"];
        bool got = FindByPath(path) != nullptr;
        if (got != want)
            return R{"object " + path + (want ? " to exist" : " not to exist"),
                     got ? "it exists" : "no such object"};
    } else if (entry.contains("expect_text")) {
        std::string path = entry["expect_text"];
        GameObject* go = FindByPath(path);
        std::string want = entry.contains("equals")
                               ? "text \"" + entry["equals"].get<std::string>() + "\""
                               : "text containing \"" + entry["contains"].get<std::string>() + "\"";
        if (!go) return R{want + " at " + path, "no such object"};
        std::optional<std::string> text = hooks_.textOf ? hooks_.textOf(*go) : std::nullopt;
        if (!text) return R{want + " at " + path, "an object without text"};
        bool ok = entry.contains("equals")
                      ? *text == entry["equals"].get<std::string>()
                      : text->find(entry["contains"].get<std::string>()) != std::string::npos;
        if (!ok) return R{want + " at " + path, "\"" + *text + "\""};
    } else if (entry.contains("expect_pref")) {
        std::string key = entry["expect_pref"];
        if (entry.contains("string")) {
            std::string want = entry["string"], got = PlayerPrefs::GetString(key);
            if (want != got) return R{"pref " + key + " = \"" + want + "\"", "\"" + got + "\""};
        } else {
            int got = PlayerPrefs::GetInt(key);
            if (entry.contains("int") && got != entry["int"].get<int>())
                return R{fmt::format("pref {} = {}", key, entry["int"].get<int>()),
                         std::to_string(got)};
            if (entry.contains("at_least") && got < entry["at_least"].get<int>())
                return R{fmt::format("pref {} at least {}", key, entry["at_least"].get<int>()),
                         std::to_string(got)};
        }
    } else if (entry.contains("expect_time_scale")) {
        double want = entry["expect_time_scale"], tol = entry.value("tolerance", 1e-6);
        if (std::fabs(Time::timeScale - want) > tol)
            return R{fmt::format("time scale {} (within {})", want, tol),
                     fmt::format("{}", Time::timeScale)};
    } else if (entry.contains("expect_log")) {
        std::string want = entry["expect_log"];
        if (!engine::LogContains(want)) return R{"a log line containing \"" + want + "\"", "none"};
    } else if (entry.contains("expect_moved") || entry.contains("expect_turned")) {
        const bool moved = entry.contains("expect_moved");
        const std::string path = entry[moved ? "expect_moved" : "expect_turned"];
        const double want = entry["at_least"];
        const std::string what =
            moved ? fmt::format("object {} moved at least {} along the ground", path, want)
                  : fmt::format("object {} turned at least {} degrees", path, want);
        GameObject* go = FindByPath(path);
        auto start = startPoses_.find(path);
        if (!go) return R{what, "no such object"};
        if (start == startPoses_.end()) return R{what, "no such object when the script started"};
        if (moved) {
            const engine::Vector3 d = go->transform().position() - start->second.position;
            const double got = std::hypot(d.x, d.z);
            if (got < want) return R{what, fmt::format("{:.3f}", got)};
        } else {
            double got = std::fabs(std::remainder(Heading(*go) - start->second.heading, 360.0));
            if (got < want) return R{what, fmt::format("{:.3f} degrees", got)};
        }
    }
    return std::nullopt;
}

bool AutoplayDriver::StartStep(const Step& s) {
    const json& j = s.entry;
    const std::string& k = s.kind;
    framesDone_ = 0;
    if (k == "frames") {
        framesLeft_ = j["frames"];
    } else if (k == "seconds") {
        untilTime_ = Time::timeAsDouble + j["seconds"].get<double>();
    } else if (k == "real_seconds") {
        untilTime_ = Time::unscaledTimeAsDouble + j["real_seconds"].get<double>();
    } else if (k == "press") {
        if (hooks_.button) hooks_.button(j["press"], true);
        framesLeft_ = 1;
    } else if (k == "hold") {
        framesLeft_ = j["frames"];
        if (framesLeft_ > 0 && hooks_.button) hooks_.button(j["hold"], true);
    } else if (k == "axis") {
        framesLeft_ = j["frames"];
        if (framesLeft_ > 0 && hooks_.axis) hooks_.axis(j["axis"], j["value"].get<float>());
    } else if (k == "click" || k == "drag") {
        std::string path = j[k];
        GameObject* go = FindByPath(path);
        if (!go) return Fail(s, "a UI object at " + path, "no such object");
        auto centre = hooks_.rectCenter ? hooks_.rectCenter(*go) : std::nullopt;
        if (!centre)
            return Fail(s, "a UI object at " + path, "an object without a screen rectangle");
        dragFrom_ = *centre;
        if (hooks_.pointer) hooks_.pointer(*centre, 0);
        if (k == "click") {
            framesLeft_ = 2;  // down this frame, up the next
        } else {
            dragTo_ = {j["to"][0].get<float>(), j["to"][1].get<float>()};
            framesLeft_ = j["frames"].get<int>() + 2;
        }
    } else if (k == "until") {
        framesLeft_ = j["timeout_frames"];
    } else if (k == "screenshot") {
        if (!hooks_.screenshot || !hooks_.screenshot(j["screenshot"])) {
            engine::Log("autoplay: screenshot {} skipped: no window",
                        j["screenshot"].get<std::string>());
            return true;
        }
        framesLeft_ = 1;
    }
    return true;
}

void AutoplayDriver::TakeStartPoses() {
    for (const Step& s : steps_) {
        const json& entry = s.kind == "until" ? s.entry["until"] : s.entry;
        for (const char* k : {"expect_moved", "expect_turned"}) {
            if (!entry.contains(k)) continue;
            const std::string path = entry[k];
            if (GameObject* go = FindByPath(path))
                startPoses_[path] = {go->transform().position(), Heading(*go)};
        }
    }
}

bool AutoplayDriver::BeforeFrame() {
    if (!posesTaken_) {
        TakeStartPoses();
        posesTaken_ = true;
    }
    while (!done_ && index_ < steps_.size()) {
        const Step& s = steps_[index_];
        const std::string& k = s.kind;
        if (IsExpectation(k)) {
            if (auto bad = Check(s.entry)) return Fail(s, bad->first, bad->second);
            ++index_;
            continue;
        }
        if (k == "set_pref") {
            if (s.entry.contains("int"))
                PlayerPrefs::SetInt(s.entry["set_pref"].get<std::string>(),
                                    s.entry["int"].get<int>());
            else
                PlayerPrefs::SetString(s.entry["set_pref"].get<std::string>(),
                                       s.entry["string"].get<std::string>());
            ++index_;
            continue;
        }
        if (k == "aim" || k == "aim_tag") {
            auto target = TargetOf(s.entry);
            if (!target)
                return Fail(s,
                            k == "aim"
                                ? "an object at " + s.entry["aim"].get<std::string>()
                                : "an object tagged " + s.entry["aim_tag"].get<std::string>(),
                            "none");
            if (hooks_.aim) hooks_.aim(*target);
            ++index_;
            continue;
        }
        if (!started_) {
            if (!StartStep(s)) return false;
            started_ = true;
        }
        // Steps that are already over need no frame.
        bool over = false;
        if (k == "seconds")
            over = Time::timeAsDouble >= untilTime_;
        else if (k == "real_seconds")
            over = Time::unscaledTimeAsDouble >= untilTime_;
        else if (k == "until")
            over = !Check(s.entry["until"]).has_value();
        else
            over = framesLeft_ <= 0;
        if (over) {
            FinishStep(s);
            continue;
        }
        if (k == "until" && framesLeft_ <= 0) {
            auto bad = Check(s.entry["until"]);
            return Fail(
                s,
                bad->first + fmt::format(" within {} frames", s.entry["timeout_frames"].get<int>()),
                bad->second);
        }
        return true;
    }
    done_ = true;
    return false;
}

void AutoplayDriver::AfterFrame() {
    if (done_ || index_ >= steps_.size() || !started_) return;
    const Step& s = steps_[index_];
    const std::string& k = s.kind;
    ++framesDone_;
    if (k == "seconds" || k == "real_seconds") return;
    --framesLeft_;
    if (k == "click" && framesLeft_ == 1 && hooks_.pointer) hooks_.pointer(dragFrom_, 2);
    if (k == "drag" && hooks_.pointer) {
        const int n = s.entry["frames"];
        if (framesLeft_ >= 1 && framesDone_ <= n) {
            float t = n > 0 ? static_cast<float>(framesDone_) / static_cast<float>(n) : 1.f;
            hooks_.pointer(dragFrom_ + (dragTo_ - dragFrom_) * t, 1);
        }
        if (framesLeft_ == 1) hooks_.pointer(dragTo_, 2);
    }
    if (k == "until" && !Check(s.entry["until"]))
        framesLeft_ = 0, FinishStep(s);
    else if (k != "until" && framesLeft_ <= 0)
        FinishStep(s);
}

void AutoplayDriver::FinishStep(const Step& s) {
    const std::string& k = s.kind;
    if ((k == "press" || k == "hold") && hooks_.button) hooks_.button(s.entry[k], false);
    if (k == "axis" && hooks_.axis) hooks_.axis(s.entry["axis"], std::nullopt);
    started_ = false;
    ++index_;
}

}  // namespace longshot

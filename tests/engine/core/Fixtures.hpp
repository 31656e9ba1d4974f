/*
 * Lets tests observe the engine from inside. The recorders append to one process-wide journal as
 * their callbacks run, so the order of calls across objects can be read from a single list. Health
 * carries the references and named methods that the cloning, reflection and message tests work on,
 * and the fixture gives each test its own engine and an empty journal.
 */
#pragma once
// Small components and a fixture shared by the core tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace coretest {

// Records every callback it receives into a shared journal.
inline std::vector<std::string>& Journal() {
    // A static inside an inline function is one object for the whole program, so all files that
    // include this header share the same list.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public engine::Behaviour {
  public:
    // Tells several recorders apart. It is reflected, so a clone keeps it.
    std::string label = "r";
    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void FixedUpdate() override { Journal().push_back(label + ".FixedUpdate"); }
    void Update() override { Journal().push_back(label + ".Update"); }
    void LateUpdate() override { Journal().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override {
        Journal().push_back(label + (f ? ".Focus" : ".FocusLost"));
    }
    void OnApplicationPause(bool p) override {
        Journal().push_back(label + (p ? ".Background" : ".Foreground"));
    }
    static void Reflect(engine::TypeBuilder<Recorder>& t) { t.field("label", &Recorder::label); }
};

// A type whose Update must run before Recorder's.
class EarlyRecorder : public engine::Behaviour {
  public:
    void Update() override { Journal().push_back("early.Update"); }
    // Lower orders run earlier; Recorder sets none.
    static void Reflect(engine::TypeBuilder<EarlyRecorder>& t) { t.order(-100); }
};

class Health : public engine::Behaviour {
  public:
    float hp = 100.f;
    // hits and lastWord are not listed in Reflect, so they cannot be looked up as fields by name.
    int hits = 0;
    std::string lastWord;
    engine::Ref<engine::GameObject> partner;
    engine::Ref<Health> other;
    std::vector<engine::Ref<engine::GameObject>> parts;
    void ApplyDamage(float d) {
        hp -= d;
        ++hits;
    }
    void Say(std::string w) { lastWord = std::move(w); }
    void Kill() { hp = 0; }
    // These names are what FindField and SendMessage look up, so renaming one breaks callers that
    // the compiler cannot point out.
    static void Reflect(engine::TypeBuilder<Health>& t) {
        t.field("hp", &Health::hp)
            .field("partner", &Health::partner)
            .field("other", &Health::other)
            .field("parts", &Health::parts)
            .method("ApplyDamage", &Health::ApplyDamage)
            .method("Say", &Health::Say)
            .method("Kill", &Health::Kill);
    }
};

class EngineTest : public ::testing::Test {
  protected:
    // The journal outlives a test, so calls left by the one before must go.
    EngineTest() { Journal().clear(); }
    engine::Engine engine_;
    static constexpr double kFrame = 1.0 / 60.0;
};

}  // namespace coretest

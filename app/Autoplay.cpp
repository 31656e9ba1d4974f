/*
 * Plays a loaded script against the running game, one step at a time, through the functions that
 * the Steps() table holds for each kind of step. BeforeFrame starts steps and passes through those
 * that need no frame until one does, then returns true. AfterFrame counts that frame, and the next
 * BeforeFrame asks whether the step is over. ApplyLeadingState belongs before the first
 * BeforeFrame, which skips the entries it marked in appliedEarly_. A failure stores its message,
 * sets exit code 1 and ends the run.
 */
#include "app/Autoplay.hpp"

#include <fmt/format.h>

#include "app/AutoplayRun.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace longshot {

using json = nlohmann::json;
using engine::GameObject;
using engine::Time;

const StepTable& Steps() {
    static const StepTable table = [] {
        StepTable t;
        AddInputSteps(t);
        AddStateSteps(t);
        AddExpectations(t);
        return t;
    }();
    return table;
}

void StartDuration(AutoplayRun& run, StepJson step) {
    run.bySeconds = step.contains("seconds");
    if (run.bySeconds)
        run.untilTime = Time::timeAsDouble + step["seconds"].get<double>();
    else
        run.framesLeft = step["frames"].get<int>();
}

bool DurationOver(const AutoplayRun& run) {
    // With "frames": 2 the count goes 2, 1, 0, so two frames run; a count of 0 is over before its
    // first frame.
    return run.bySeconds ? Time::timeAsDouble >= run.untilTime : run.framesLeft <= 0;
}

// Degrees around the vertical axis, from -180 to 180: forward (0,0,1) gives 0 and (1,0,0) gives
// 90. The y part is left out, so looking up or down barely matters.
float Heading(const GameObject& go) {
    const engine::Vector3 f = go.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

std::string Show(const json& value) {
    return Excerpt(value.dump(), 120);
}

// These four stand here because the header only declares AutoplayRun, and unique_ptr needs the
// full type to delete it.
AutoplayDriver::AutoplayDriver() : run_(std::make_unique<AutoplayRun>()) {}
AutoplayDriver::AutoplayDriver(AutoplayDriver&&) noexcept = default;
AutoplayDriver& AutoplayDriver::operator=(AutoplayDriver&&) noexcept = default;
AutoplayDriver::~AutoplayDriver() = default;

std::optional<AutoplayDriver> AutoplayDriver::Load(const std::string& file, AutoplayHooks hooks,
                                                   std::string& error) {
    AutoplayDriver d;
    if (!ReadAutoplayScript(file, d.steps_, error)) return std::nullopt;
    // Checking each kind now means the later Steps().at() calls find their entry.
    for (const AutoplayStep& s : d.steps_)
        if (!Steps().count(s.kind)) {
            // The reader knows a step the runner lacks: a fault of this build, said plainly.
            error = fmt::format("autoplay: {}:{}: expected a step this build runs, got \"{}\"",
                                Excerpt(file, 200), s.line, s.kind);
            return std::nullopt;
        }
    d.file_ = Excerpt(file, 200);
    d.run_->hooks = std::move(hooks);
    d.appliedEarly_.assign(d.steps_.size(), false);
    return d;
}

bool AutoplayDriver::Fail(const AutoplayStep& s, const std::string& expected,
                          const std::string& got) {
    failure_ = fmt::format("autoplay: {}:{}: expected {}, got {}", file_, s.line, expected, got);
    engine::LogError("{}", failure_);
    exitCode_ = 1;
    done_ = true;
    return false;
}

bool AutoplayDriver::Fail(const AutoplayStep& s, const Failure& f) {
    return Fail(s, f.expected, f.got);
}

bool AutoplayDriver::ApplyLeadingState() {
    for (size_t i = 0; i < steps_.size(); ++i) {
        const AutoplayStep& s = steps_[i];
        if (RunsFrames(s.kind)) break;
        // Other steps that need no frame are passed over, not run, so a set_pref that stands after
        // an early expectation still takes effect before it.
        if (s.kind != "set_static" && s.kind != "set_pref") continue;
        if (auto bad = Steps().at(s.kind).start(*run_, s.entry)) return Fail(s, *bad);
        appliedEarly_[i] = true;
    }
    return true;
}

void AutoplayDriver::TakeStartPoses() {
    for (const AutoplayStep& s : steps_) {
        // An "until" step wraps its expectation, so the path sits one level deeper.
        const json& entry = s.kind == "until" ? s.entry["until"] : s.entry;
        for (const char* k : {"expect_moved", "expect_turned"}) {
            if (!entry.contains(k)) continue;
            const std::string path = entry[k];
            // An object that is missing now gets no pose; ExpectMoved reports that when its step
            // comes.
            if (GameObject* go = FindByPath(path))
                run_->startPoses[path] = {go->transform().position(), Heading(*go)};
        }
    }
}

bool AutoplayDriver::BeforeFrame() {
    if (!posesTaken_) {
        TakeStartPoses();
        posesTaken_ = true;
    }
    while (!done_ && index_ < steps_.size()) {
        const AutoplayStep& s = steps_[index_];
        const StepRunner& r = Steps().at(s.kind);
        if (appliedEarly_[index_]) {
            ++index_;
            continue;
        }
        if (!started_) {
            run_->framesLeft = run_->framesDone = 0;
            run_->bySeconds = false;
            if (auto bad = r.start(*run_, s.entry)) return Fail(s, *bad);
            if (!r.runsFrames) {
                ++index_;
                continue;
            }
            started_ = true;
        }
        // Steps that are already over need no frame.
        const bool over = r.over ? r.over(*run_, s.entry) : DurationOver(*run_);
        // Asked before the expiry test, so a step that comes true on its last frame still passes.
        if (over) {
            FinishStep(s);
            continue;
        }
        if (r.expired && run_->framesLeft <= 0) {
            Outcome bad = r.expired(*run_, s.entry);
            // Finishing comes first so that the step's finish function also runs when it expires;
            // s stays valid because only the index moves.
            FinishStep(s);
            return Fail(s, bad.value_or(Failure{"the step to end", "it did not"}));
        }
        return true;
    }
    done_ = true;
    return false;
}

void AutoplayDriver::AfterFrame() {
    if (done_ || index_ >= steps_.size() || !started_) return;
    const AutoplayStep& s = steps_[index_];
    const StepRunner& r = Steps().at(s.kind);
    ++run_->framesDone;
    // A step with its own afterFrame must do its own counting, since framesLeft is left alone
    // here.
    if (r.afterFrame)
        r.afterFrame(*run_, s.entry);
    else
        --run_->framesLeft;
}

void AutoplayDriver::FinishStep(const AutoplayStep& s) {
    const StepRunner& r = Steps().at(s.kind);
    if (r.finish) r.finish(*run_, s.entry);
    started_ = false;
    ++index_;
}

}  // namespace longshot

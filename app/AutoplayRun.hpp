#pragma once
// What the steps of a running script share, and the table of steps: each kind of step is a few
// small functions (start; for steps that take frames, when it is over, what each frame does and
// how it ends). Input steps, state steps and expectations each add theirs.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

#include "app/Autoplay.hpp"

namespace longshot {

struct Failure {
    std::string expected, got;
};
using Outcome = std::optional<Failure>;

struct AutoplayRun {
    AutoplayHooks hooks;
    // The step in progress.
    int framesLeft = 0;
    int framesDone = 0;
    bool bySeconds = false;
    double untilTime = 0.0;
    engine::Vector2 dragFrom{0.f}, dragTo{0.f};
    // Where the objects that expect_moved / expect_turned name stood when the script started.
    struct Pose {
        engine::Vector3 position{0.f};
        float heading = 0.f;
    };
    std::map<std::string, Pose> startPoses;
};

using StepJson = const nlohmann::json&;

struct StepRunner {
    // The whole step for steps without frames; else what happens before its first frame.
    Outcome (*start)(AutoplayRun&, StepJson) = nullptr;
    bool runsFrames = false;
    // Whether the step is done before the next frame (default: its frames or seconds are over).
    bool (*over)(AutoplayRun&, StepJson) = nullptr;
    // After each of its frames (default: one frame fewer to go).
    void (*afterFrame)(AutoplayRun&, StepJson) = nullptr;
    // When it is done (release what it held).
    void (*finish)(AutoplayRun&, StepJson) = nullptr;
    // The failure when its frames ran out before it was over (until).
    Outcome (*expired)(AutoplayRun&, StepJson) = nullptr;
};

using StepTable = std::map<std::string, StepRunner>;

void AddInputSteps(StepTable& table);
void AddStateSteps(StepTable& table);
void AddExpectations(StepTable& table);
const StepTable& Steps();

// "frames": N or "seconds": S of a step, from now.
void StartDuration(AutoplayRun& run, StepJson step);
bool DurationOver(const AutoplayRun& run);

// Which way an object faces on the ground, in degrees about +Y (0 along +Z).
float Heading(const engine::GameObject& go);

// A value for a message.
std::string Show(const nlohmann::json& value);

}  // namespace longshot

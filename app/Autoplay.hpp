#pragma once
// The autoplay driver: runs a script of input steps and expectations against the game, one JSON
// object per line (blank lines and lines starting with # are skipped). Exit code 0 when the last
// step is done and every expectation held, 1 at the first failed expectation, 2 for a malformed
// script. Failures print "autoplay: FILE:LINE: expected ..., got ...".
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {
class GameObject;
}

namespace longshot {

// What the driver needs from input, UI, the player rig and the window.
struct AutoplayHooks {
    // A named button ("Fire1") or key ("R", "LeftShift", "Space") held or released.
    std::function<void(const std::string& name, bool down)> button;
    // A named axis held at a value; nullopt releases it.
    std::function<void(const std::string& axis, std::optional<float> value)> axis;
    // Pointer (touch or mouse) at a screen point: phase 0 down, 1 move, 2 up.
    std::function<void(engine::Vector2 screen, int phase)> pointer;
    // The centre of a UI object's rectangle in screen pixels; nullopt when it has none.
    std::function<std::optional<engine::Vector2>(engine::GameObject&)> rectCenter;
    // The text a UI object shows; nullopt when it has no text.
    std::function<std::optional<std::string>(engine::GameObject&)> textOf;
    // Turns the player's view onto a world point.
    std::function<void(engine::Vector3 target)> aim;
    // Asks for a PNG of the next frame; false when there is no window.
    std::function<bool(const std::string& file)> screenshot;
};

class AutoplayDriver {
  public:
    // Reads and checks the whole script; on a malformed line returns nothing and fills `error`
    // with the failure line (exit code 2).
    static std::optional<AutoplayDriver> Load(const std::string& file, AutoplayHooks hooks,
                                              std::string& error);

    // Runs the steps that need no frame, up to the next one that does. Returns false when the
    // script is over (finished or failed): then exitCode() tells.
    bool BeforeFrame();
    // Called after each frame the driver asked for.
    void AfterFrame();
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }

  private:
    struct Step {
        int line;
        nlohmann::json entry;
        std::string kind;
    };
    AutoplayDriver() = default;
    static std::optional<std::string> Validate(const nlohmann::json& step, std::string& kind);
    bool Fail(const Step& s, const std::string& expected, const std::string& got, int code = 1);
    // Evaluates an expectation; returns "" when it holds, else "expected ..., got ..." parts.
    std::optional<std::pair<std::string, std::string>> Check(const nlohmann::json& entry);
    bool StartStep(const Step& s);
    // Where the objects that expect_moved / expect_turned name stand before the first frame.
    void TakeStartPoses();
    void FinishStep(const Step& s);

    std::string file_;
    AutoplayHooks hooks_;
    std::vector<Step> steps_;
    size_t index_ = 0;
    bool started_ = false;
    int framesLeft_ = 0;
    int framesDone_ = 0;
    double untilTime_ = 0.0;
    engine::Vector2 dragFrom_{0.f}, dragTo_{0.f};
    int exitCode_ = 0;
    bool done_ = false;
    std::string failure_;
    struct Pose {
        engine::Vector3 position{0.f};
        float heading = 0.f;
    };
    std::map<std::string, Pose> startPoses_;
    bool posesTaken_ = false;
};

// Finds an object by its path of names from a root of the active scene or of the scene that
// survives loads ("Canvas/Shop/Buy"); inactive objects are found too.
engine::GameObject* FindByPath(const std::string& path);

}  // namespace longshot

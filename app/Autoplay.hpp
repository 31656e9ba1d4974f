#pragma once
// The autoplay driver: runs a script of input steps and expectations against the game, one JSON
// object per line (blank lines and lines starting with # are skipped). Exit code 0 when the last
// step is done and every expectation held, 1 at the first failed expectation, 2 for a malformed
// script. Failures print "autoplay: FILE:LINE: expected ..., got ...".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayReader.hpp"
#include "app/ObjectPath.hpp"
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
    // Pointer (touch or mouse) at a screen point (pixels, origin bottom left, y up): phase 0
    // down, 1 move, 2 up.
    std::function<void(engine::Vector2 screen, int phase)> pointer;
    // The centre of a UI object's rectangle in screen pixels; nullopt when it has none.
    std::function<std::optional<engine::Vector2>(engine::GameObject&)> rectCenter;
    // The text a UI object shows; nullopt when it has no text.
    std::function<std::optional<std::string>(engine::GameObject&)> textOf;
    // Turns the player's view onto a world point.
    std::function<void(engine::Vector3 target)> aim;
    // Asks for a PNG of the next frame; false when there is no window.
    std::function<bool(const std::string& file)> screenshot;
    // The window gained or lost the focus; the app went to or came back from the background.
    std::function<void(bool hasFocus)> focus;
    std::function<void(bool inBackground)> background;
};

struct AutoplayRun;
struct Failure;

class AutoplayDriver {
  public:
    // Reads and checks the whole script; on a malformed line returns nothing and fills `error`
    // with the failure line (exit code 2).
    static std::optional<AutoplayDriver> Load(const std::string& file, AutoplayHooks hooks,
                                              std::string& error);
    AutoplayDriver(AutoplayDriver&&) noexcept;
    AutoplayDriver& operator=(AutoplayDriver&&) noexcept;
    ~AutoplayDriver();

    // Applies the set_static and set_pref lines that stand before the first step that runs a
    // frame, before the start scene loads. False when one failed (exitCode() tells).
    bool ApplyLeadingState();
    // Runs the steps that need no frame, up to the next one that does. Returns false when the
    // script is over (finished or failed): then exitCode() tells.
    bool BeforeFrame();
    // Called after each frame the driver asked for.
    void AfterFrame();
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }

  private:
    AutoplayDriver();
    bool Fail(const AutoplayStep& s, const Failure& f);
    bool Fail(const AutoplayStep& s, const std::string& expected, const std::string& got);
    void TakeStartPoses();
    void FinishStep(const AutoplayStep& s);

    std::string file_;
    std::unique_ptr<AutoplayRun> run_;
    std::vector<AutoplayStep> steps_;
    std::vector<bool> appliedEarly_;
    size_t index_ = 0;
    bool started_ = false;
    bool posesTaken_ = false;
    int exitCode_ = 0;
    bool done_ = false;
    std::string failure_;
};

}  // namespace longshot

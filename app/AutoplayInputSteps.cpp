// The steps that run frames and give input: frames, seconds, press, hold, axis, axes, click,
// drag, aim, until, screenshot, focus and background.
#include <cmath>

#include "app/AutoplayRun.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace longshot {

using json = nlohmann::json;
using engine::GameObject;
using engine::Time;

namespace {

// A name or an array of names.
std::vector<std::string> Names(const json& j) {
    // The form check has already limited the value to a string or an array of strings; any other
    // type would make get throw.
    if (j.is_string()) return {j.get<std::string>()};
    return j.get<std::vector<std::string>>();
}

void Buttons(AutoplayRun& run, const json& names, bool down) {
    if (!run.hooks.button) return;
    for (const std::string& n : Names(names)) run.hooks.button(n, down);
}

Outcome StartFrames(AutoplayRun& run, StepJson s) {
    StartDuration(run, s);
    return std::nullopt;
}

// The unscaled clock keeps this wait running at the same pace while the game is paused or slowed.
// The deadline is absolute: started at 12.5 with 2 seconds, the step is over once the clock reads
// 14.5 or more.
Outcome StartRealSeconds(AutoplayRun& run, StepJson s) {
    run.untilTime = Time::unscaledTimeAsDouble + s["real_seconds"].get<double>();
    return std::nullopt;
}
bool RealSecondsOver(AutoplayRun& run, StepJson) {
    return Time::unscaledTimeAsDouble >= run.untilTime;
}
// The real-time wait ends by the clock alone, so its frame handler leaves framesLeft untouched.
void CountNothing(AutoplayRun&, StepJson) {}

// press: down for one frame, up for the next, so two presses in a row are two presses.
Outcome StartPress(AutoplayRun& run, StepJson s) {
    Buttons(run, s["press"], true);
    run.framesLeft = 2;
    return std::nullopt;
}
// framesLeft starts at 2: the first call takes it to 1 and releases the button, the second takes
// it to 0 and sends nothing.
void PressFrame(AutoplayRun& run, StepJson s) {
    if (--run.framesLeft == 1) Buttons(run, s["press"], false);
}

// The duration is set first because DurationOver judges it. One that is over from the start
// presses nothing.
Outcome StartHold(AutoplayRun& run, StepJson s) {
    StartDuration(run, s);
    if (!DurationOver(run)) Buttons(run, s["hold"], true);
    return std::nullopt;
}
void EndHold(AutoplayRun& run, StepJson s) {
    Buttons(run, s["hold"], false);
}

Outcome StartAxis(AutoplayRun& run, StepJson s) {
    StartDuration(run, s);
    if (!DurationOver(run) && run.hooks.axis)
        run.hooks.axis(s["axis"].get<std::string>(), s["value"].get<float>());
    return std::nullopt;
}
// The empty value makes the hook clear the injected axis, which is not the same as injecting 0.
void EndAxis(AutoplayRun& run, StepJson s) {
    if (run.hooks.axis) run.hooks.axis(s["axis"].get<std::string>(), std::nullopt);
}

Outcome StartAxes(AutoplayRun& run, StepJson s) {
    StartDuration(run, s);
    if (!DurationOver(run) && run.hooks.axis)
        for (auto it = s["axes"].begin(); it != s["axes"].end(); ++it)
            run.hooks.axis(it.key(), it->get<float>());
    return std::nullopt;
}
void EndAxes(AutoplayRun& run, StepJson s) {
    if (run.hooks.axis)
        for (auto it = s["axes"].begin(); it != s["axes"].end(); ++it)
            run.hooks.axis(it.key(), std::nullopt);
}

// Pointer down on the centre of a UI object's rectangle.
Outcome PointerOn(AutoplayRun& run, const std::string& path) {
    GameObject* go = FindByPath(path);
    if (!go) return Failure{"a UI object at " + Excerpt(path), "no such object"};
    // A missing hook and an object without a rectangle both give an empty centre, and both fail
    // the step.
    auto centre = run.hooks.rectCenter ? run.hooks.rectCenter(*go) : std::nullopt;
    if (!centre)
        return Failure{"a UI object at " + Excerpt(path), "an object without a screen rectangle"};
    // Kept for later frames: ClickFrame releases at this same point even if the object has moved,
    // and DragFrame starts its path here.
    run.dragFrom = *centre;
    if (run.hooks.pointer) run.hooks.pointer(*centre, 0);
    return std::nullopt;
}

Outcome StartClick(AutoplayRun& run, StepJson s) {
    run.framesLeft = 2;  // down this frame, up the next
    return PointerOn(run, s["click"].get<std::string>());
}
void ClickFrame(AutoplayRun& run, StepJson) {
    if (--run.framesLeft == 1 && run.hooks.pointer) run.hooks.pointer(run.dragFrom, 2);
}

// With "frames": 10, framesLeft starts at 12. The eleventh DragFrame brings it to 1 and releases
// the pointer, the twelfth brings it to 0.
Outcome StartDrag(AutoplayRun& run, StepJson s) {
    run.dragTo = {s["to"][0].get<float>(), s["to"][1].get<float>()};
    run.framesLeft = s["frames"].get<int>() + 2;
    return PointerOn(run, s["drag"].get<std::string>());
}
void DragFrame(AutoplayRun& run, StepJson s) {
    --run.framesLeft;
    if (!run.hooks.pointer) return;
    const int n = s["frames"];
    // The path is a straight line: framesDone 5 of 10 gives t = 0.5, the halfway point. Frames
    // past n are skipped so t stays within 1, and n = 0 takes t = 1 instead of dividing by zero.
    if (run.framesLeft >= 1 && run.framesDone <= n) {
        const float t = n > 0 ? static_cast<float>(run.framesDone) / static_cast<float>(n) : 1.f;
        run.hooks.pointer(run.dragFrom + (run.dragTo - run.dragFrom) * t, 1);
    }
    // The release uses dragTo itself, not the last interpolated point, so the drag ends exactly on
    // the target.
    if (run.framesLeft == 1) run.hooks.pointer(run.dragTo, 2);
}

// aim / aim_tag: the object's point (its origin, or "offset" in its own space), or the nearest
// object with the tag from the main view.
Outcome Aim(AutoplayRun& run, StepJson s) {
    GameObject* target = nullptr;
    if (s.contains("aim")) {
        const std::string path = s["aim"];
        target = FindByPath(path);
        if (!target) return Failure{"an object at " + Excerpt(path), "none"};
    } else {
        const std::string tag = s["aim_tag"];
        GameObject* cam = GameObject::FindWithTag("MainCamera");
        // Without a main camera, distances are measured from the world origin.
        const engine::Vector3 from = cam ? cam->transform().position() : engine::Vector3(0);
        float best = INFINITY;
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) {
            const float d = glm::length(go->transform().position() - from);
            // The strict comparison keeps the first of several equally near objects.
            if (d < best) best = d, target = go;
        }
        if (!target) return Failure{"an object tagged " + Excerpt(tag), "none"};
    }
    engine::Vector3 point = target->transform().position();
    if (s.contains("offset"))
        point = target->transform().TransformPoint({s["offset"][0].get<float>(),
                                                    s["offset"][1].get<float>(),
                                                    s["offset"][2].get<float>()});
    if (run.hooks.aim) run.hooks.aim(point);
    return std::nullopt;
}

Outcome StartScreenshot(AutoplayRun& run, StepJson s) {
    const std::string file = s["screenshot"];
    // A missing hook or a refused request counts as success, so the same script also runs without
    // a window.
    if (!run.hooks.screenshot || !run.hooks.screenshot(file)) {
        engine::Log("autoplay: screenshot {} skipped: no window", Excerpt(file));
        return std::nullopt;  // framesLeft stays 0: nothing to wait for
    }
    run.framesLeft = 1;
    return std::nullopt;
}

Outcome Focus(AutoplayRun& run, StepJson s) {
    if (run.hooks.focus) run.hooks.focus(s["focus"].get<bool>());
    return std::nullopt;
}
Outcome Background(AutoplayRun& run, StepJson s) {
    if (run.hooks.background) run.hooks.background(s["background"].get<bool>());
    return std::nullopt;
}

// until: frames until the expectation holds, at most timeout_frames of them.
Outcome StartUntil(AutoplayRun& run, StepJson s) {
    run.framesLeft = s["timeout_frames"];
    return std::nullopt;
}
// The step stores just its outer kind, so the inner one is found again from the keys. Validation
// left a single expect_ key, and no extra key has that prefix, so the first match is the right
// one.
std::string InnerKind(const json& inner) {
    for (auto it = inner.begin(); it != inner.end(); ++it)
        if (IsExpectation(it.key())) return it.key();
    return "";
}
// Runs the expectation's own start function from the shared table; an empty result means it holds.
// This happens again at each check, so such a start function must bear repeated calls within one
// step.
Outcome CheckInner(AutoplayRun& run, StepJson s) {
    const json& inner = s["until"];
    return Steps().at(InnerKind(inner)).start(run, inner);
}
bool UntilOver(AutoplayRun& run, StepJson s) {
    return !CheckInner(run, s);
}
// Checks once more at the timeout, so an expectation that comes true just then still passes.
// Otherwise the message gains a tail such as " within 60 frames".
Outcome UntilExpired(AutoplayRun& run, StepJson s) {
    Outcome bad = CheckInner(run, s);
    if (bad)
        bad->expected += " within " + std::to_string(s["timeout_frames"].get<int>()) + " frames";
    return bad;
}

}  // namespace

// After the start function and the flag for taking frames, the entries give in order the test for
// being over, the frame handler, the end handler and the timeout handler. The order matters, as
// the values are matched by position.
void AddInputSteps(StepTable& t) {
    t["frames"] = {StartFrames, true};
    t["seconds"] = {StartFrames, true};
    t["real_seconds"] = {StartRealSeconds, true, RealSecondsOver, CountNothing};
    t["press"] = {StartPress, true, nullptr, PressFrame, nullptr};
    t["hold"] = {StartHold, true, nullptr, nullptr, EndHold};
    t["axis"] = {StartAxis, true, nullptr, nullptr, EndAxis};
    t["axes"] = {StartAxes, true, nullptr, nullptr, EndAxes};
    t["click"] = {StartClick, true, nullptr, ClickFrame, nullptr};
    t["drag"] = {StartDrag, true, nullptr, DragFrame, nullptr};
    t["aim"] = {Aim};
    t["aim_tag"] = {Aim};
    t["screenshot"] = {StartScreenshot, true};
    t["focus"] = {Focus};
    t["background"] = {Background};
    t["until"] = {StartUntil, true, UntilOver, nullptr, nullptr, UntilExpired};
}

}  // namespace longshot

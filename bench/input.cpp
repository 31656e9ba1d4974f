// What input costs a frame: the system's event pass with the touch rig laid out and two
// fingers moving, and the by-name reads game code makes every frame.
#include <benchmark/benchmark.h>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "kits/touch/TouchButton.hpp"
#include "kits/touch/TouchJoystick.hpp"
#include "kits/touch/TouchLookPad.hpp"
#include "kits/touch/TouchRig.hpp"

namespace {

using engine::Input;
using engine::TouchAction;

// Lays out one stick, one look pad and eight buttons as children of the rig. The buttons stack
// upwards along the right edge: each is 0.1 high and y grows by 0.11, which leaves a gap of 0.01,
// so Fire1 starts at 0.05 and the eighth, X, at 0.05 + 7 * 0.11 = 0.82.
void BuildRig(engine::Engine& engine) {
    auto* rig = engine.CreateGameObject("TouchRig");
    rig->AddComponent<kits::TouchRig>();
    auto child = [&](const char* n) { return engine.CreateGameObject(n, &rig->transform()); };
    auto* stick = child("Stick")->AddComponent<kits::TouchJoystick>();
    stick->rect.anchorMin = stick->rect.anchorMax = stick->rect.pivot = {0, 0};
    stick->rect.size = {0.5f, 0.5f};
    child("Look")->AddComponent<kits::TouchLookPad>();
    const char* names[] = {"Fire1", "Fire2", "Jump", "LeftShift", "R", "Q", "Z", "X"};
    float y = 0.05f;
    for (const char* n : names) {
        auto* b = child(n)->AddComponent<kits::TouchButton>();
        b->button = n;
        b->rect.anchorMin = b->rect.anchorMax = b->rect.pivot = {1, 0};
        b->rect.position = {-0.05f, y};
        b->rect.size = {0.1f, 0.1f};
        y += 0.11f;
    }
}

// One frame: a stick finger and a look finger move, the fire button is held.
void BM_InputFrameWithTouchRig(benchmark::State& state) {
    // The screen size is fixed before the rig exists, and the touch positions below are chosen to
    // lie within 1280x720.
    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    engine::Engine engine;
    engine::InstallInput(engine);
    BuildRig(engine);
    // The ids 0, 1 and 2 tell the fingers apart, and the moves in the loop refer back to them. All
    // three go down before a frame outside the loop, so the timed frames see fingers already held
    // rather than fresh touches.
    Input::InjectTouch(0, TouchAction::Down, {200, 200});
    Input::InjectTouch(1, TouchAction::Down, {900, 400});
    Input::InjectTouch(2, TouchAction::Down, {1180, 70});
    engine.Frame(1.0 / 60);
    float x = 0;
    for (auto _ : state) {
        // x climbs by one each frame to 61 and then restarts at 0, so both fingers have moved in
        // every timed frame without drifting away: the look finger stays between (900, 400) and
        // (961, 339).
        x = x > 60 ? 0 : x + 1;
        Input::InjectTouch(0, TouchAction::Move, {200 + x, 200});
        Input::InjectTouch(1, TouchAction::Move, {900 + x, 400 - x});
        engine.Frame(1.0 / 60);
        benchmark::DoNotOptimize(Input::GetAxis("Horizontal"));
    }
}
BENCHMARK(BM_InputFrameWithTouchRig);

// The reads of the first-person input layer each frame.
void BM_NamedReads(benchmark::State& state) {
    // No touch rig is built here and no frame runs inside the loop, so the figure holds the reads
    // alone.
    engine::Engine engine;
    engine::InstallInput(engine);
    Input::InjectButton("Fire1", true);
    engine.Frame(1.0 / 60);
    for (auto _ : state) {
        // Adding the five axes up gives one value that depends on all of them, so handing s to
        // DoNotOptimize keeps every read.
        float s = Input::GetAxis("Mouse X") + Input::GetAxis("Mouse Y") +
                  Input::GetAxis("Horizontal") + Input::GetAxis("Vertical") +
                  Input::GetAxis("Mouse ScrollWheel");
        bool b = Input::GetButton("Jump") && Input::GetButton("Fire1") &&
                 Input::GetButtonDown("Fire2") && Input::GetKey(engine::KeyCode::LeftShift) &&
                 Input::GetKeyDown(engine::KeyCode::R);
        benchmark::DoNotOptimize(s);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_NamedReads);

}  // namespace

BENCHMARK_MAIN();

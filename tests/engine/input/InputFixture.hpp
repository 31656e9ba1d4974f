/*
 * Gives each input test its own engine: events handed to Feed or Key take effect once Step runs
 * frames, after which the test reads the results through the static Input.
 */
#pragma once
// An engine with the input system on a 800 x 600 screen, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"

namespace inputtest {

class InputTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;
    InputTest() {
        // The screen size is static, so it is kept here for the destructor to restore; otherwise
        // later tests would inherit 800 x 600.
        savedW_ = engine::Screen::width;
        savedH_ = engine::Screen::height;
        engine::Screen::width = 800;
        engine::Screen::height = 600;
        engine::InstallInput(engine_);
    }
    ~InputTest() override {
        engine::Screen::width = savedW_;
        engine::Screen::height = savedH_;
    }
    void Step(int n = 1) { engine_.RunFrames(n, kFrame); }
    static void Feed(const engine::InputEvent& e) { engine::Input::Feed(e); }
    static void Key(engine::KeyCode k, bool down) { Feed(engine::KeyEvent{k, down}); }

    engine::Engine engine_;

  private:
    int savedW_ = 0, savedH_ = 0;
};

}  // namespace inputtest

#pragma once
// A first-person rig built in code, as the range scene has it: "Player" (motor, look controller,
// rifle handler, input layer) with the first-person camera, the rifle-model camera and one or
// more rifles under the camera; a follow camera; a time controller reached through the
// scene's bullet detector; the zoom slider, the plain aim marker and three reticles. Rifles get
// clips "Idle", "Shoot", "Reload" (1 s) and "Bolt" (0.6 s) and a bullet template whose kit
// bullet is disabled.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animation.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "kits/motor/CharacterMotor.hpp"
#include "shooting/FPSController.hpp"
#include "shooting/FPSInputController.hpp"
#include "shooting/Gun.hpp"
#include "shooting/GunHanddle.hpp"
#include "shooting/TimeManager.hpp"
#include "shooting/bulletDetector.hpp"

namespace rigtest {

using namespace engine;

class RigTest : public ::testing::Test {
  protected:
    RigTest();
    ~RigTest() override;

    // Adds a rifle under the camera (before the first frame).
    // A rifle 0.2 right, 0.2 down and 0.5 ahead of the camera; `startsActive` false makes its
    // object inactive before the rifle is created, as the hunting scenes keep all but one.
    Gun* AddRifle(const char* name, std::vector<float> zoom = {40, 30, 20, 10, 6, 3},
                  bool startsActive = true);
    // The first frames: every Start runs (a rifle put away and taken out again by the handler
    // in the first frame starts in the second).
    void Begin() { Run(2); }
    void Run(int frames, double dt = 1.0 / 60) { engine_.RunFrames(frames, dt); }
    // Runs frames until `pred` holds; false after `limit` frames.
    template <typename P>
    bool RunUntil(P pred, int limit = 2000, double dt = 1.0 / 60) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            engine_.Frame(dt);
        }
        return pred();
    }
    int BulletCount() const;

    Engine engine_;
    GameObject* player_ = nullptr;
    kits::CharacterMotor* motor_ = nullptr;
    FPSController* look_ = nullptr;
    GunHanddle* handle_ = nullptr;
    FPSInputController* input_ = nullptr;
    Camera* fpsCam_ = nullptr;
    Camera* gunCam_ = nullptr;
    Camera* followCam_ = nullptr;
    TimeManager* timeManager_ = nullptr;
    ui::Slider* slider_ = nullptr;
    ui::Image* aim_ = nullptr;
    std::vector<ui::Image*> reticles_;
    GameObject* bulletTemplate_ = nullptr;
    GameObject* shellTemplate_ = nullptr;
    std::vector<Gun*> rifles_;
};

}  // namespace rigtest

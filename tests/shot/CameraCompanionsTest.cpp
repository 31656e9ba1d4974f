// The level's small camera companions: the thermal overlay's zoom, the one listener rule and
// the camera that switches itself off.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.hpp"
#include "engine/render/Camera.hpp"
#include "shooting/ThermalCamView.hpp"
#include "shooting/camoff.hpp"
#include "shooting/onenabledisablecamera.hpp"
#include "tests/shot/ShotFixture.hpp"

namespace {

using engine::GameObject;

// Puts each companion on a bare object beside the camera or listener it works with, and checks the
// effect on that partner or on its own object. The zoom and switch-off tests need frames to run,
// while the listener rule answers within the call that adds, disables or enables it.
class Companions : public shottest::ShotWorld {};

TEST_F(Companions, ThermalOverlayTakesTheFirstPersonZoomEveryFrame) {
    auto* fps = engine_.CreateGameObject("FPSCamera")->AddComponent<engine::Camera>();
    GameObject* overlay = engine_.CreateGameObject("AnimalCamera");
    auto* cam = overlay->AddComponent<engine::Camera>();
    overlay->AddComponent<ThermalCamView>()->NormalCam = fps;
    fps->fieldOfView = 12.f;
    Frames(1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 12.f);
    // A second value shows that the zoom is followed continuously and not just copied once at the
    // start.
    fps->fieldOfView = 40.f;
    Frames(1);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.f);
}

TEST_F(Companions, AnotherCameraMutesTheFirstPersonListenerWhileItIsOn) {
    auto* listener = engine_.CreateGameObject("FPSCamera")->AddComponent<engine::AudioListener>();
    GameObject* other = engine_.CreateGameObject("InspectCamera");
    auto* rule = other->AddComponent<onenabledisablecamera>();
    EXPECT_FALSE(listener->enabled());
    rule->SetEnabled(false);
    EXPECT_TRUE(listener->enabled());
    rule->SetEnabled(true);
    EXPECT_FALSE(listener->enabled());
}

TEST_F(Companions, CamoffSwitchesItsObjectOffAfterTwoAndAHalfGameSeconds) {
    GameObject* go = engine_.CreateGameObject("IntroCamera");
    go->AddComponent<camoff>();
    engine::Time::timeScale = 0.5f;  // game time runs at half speed: five real seconds
    // At 1/60 s and half speed, 290 frames make about 2.42 game seconds, just short of the limit;
    // 20 more make 2.58.
    Frames(290);
    EXPECT_TRUE(go->activeSelf());
    Frames(20);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace

// The bullet camera in the range: a heart shot at the stag is filmed with the bullet and the stag
// in frame from the first frame to the impact, the stag in the middle third, the camera never
// inside anything, the HUD's controls out of sight until the view is back; a tap, Fire1 or Space
// skips to the final metres, after which the slow motion runs as in any flight.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/render/Camera.hpp"
#include "engine/services/Services.hpp"
#include "shooting/BulletView.hpp"
#include "shooting/FPSController.hpp"
#include "shooting/GunHanddle.hpp"
#include "shooting/ShotRays.hpp"
#include "state/GameStatics.hpp"
#include "state/PrefKeys.hpp"
#include "state/TimeScaleRule.hpp"

namespace {

using namespace engine;

// Each test runs in the real Range scene, left to settle for half a second and then turned so that
// the view points at the stag's heart; one press of Fire1 is then a heart shot. The rifle and
// heart pointers reach into the loaded scene, so they are taken only after it has loaded.
class RangeBulletView : public ::testing::Test {
  protected:
    void SetUp() override {
        // Statics, time scale and preferences outlive an engine, so they are cleared before the
        // scene loads and again in TearDown. The tests expect exactly 150 coins after a hit, which
        // holds only when the count starts from nothing.
        ResetGameStatics();
        timescale::Reset();
        PlayerPrefs::DeleteAll();
        Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        ServiceOptions services;
        services.nullRenderer = false;
        services.navigation = false;
        InstallServices(engine_, services);
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow("Range");
        Frames(30);
        gun_ = GunHanddle::instance->CurrentGun.get();
        heart_ = &GameObject::Find("Stag")->transform().Find("Body/Heart")->gameObject();
        // Aim at the heart, as the look controller keeps a turn it is given.
        Transform& cam = gun_->NormalCamera->transform();
        cam.LookAt(heart_->transform().position());
        FPSController::instance->localCameraRotationTemp = cam.localRotation();
        Frames(5);
    }
    void TearDown() override {
        // Injected input is static too: a button or finger still down when a test stops early
        // would reach the next one.
        Input::ClearInjected();
        timescale::Reset();
        ResetGameStatics();
        PlayerPrefs::DeleteAll();
    }
    void Frames(int n) { engine_.RunFrames(n, 1.0 / 60); }
    // A press takes two frames, one with the button down and one with it up, so two calls in a row
    // count as two separate presses.
    void Press(const char* button) {
        Input::InjectButton(button, true);
        Frames(1);
        Input::InjectButton(button, false);
        Frames(1);
    }
    // An object that does not exist counts as hidden, as does one under an inactive parent. The
    // checks before and after the flight, that a control is shown, prove its path is right.
    static bool Shown(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go && go->activeInHierarchy();
    }

    Engine engine_;
    Gun* gun_ = nullptr;
    GameObject* heart_ = nullptr;
};

TEST_F(RangeBulletView, FilmsTheBulletAndTheStagFromTheShotToTheImpact) {
    ASSERT_TRUE(Shown("Canvas/ScopeButton"));
    Press("Fire1");
    Camera* cam = gun_->followCam.get();
    ASSERT_TRUE(cam && cam->enabled()) << "a followed shot";
    // The Ref turns false once the bullet is destroyed, and that is what ends the loop below; a
    // raw pointer would dangle there.
    Ref<GameObject> bullet = gun_->bullet;
    int filmed = 0;
    // The limit of 3000 frames is 50 seconds at 60 frames a second, enough for a flight in slow
    // motion, and it stops the loop if the bullet never lands.
    for (int i = 0; i < 3000 && bullet; ++i) {
        if (BulletView::On) {
            SCOPED_TRACE("frame " + std::to_string(i));
            ++filmed;
            // Viewport x and y run from 0 to 1 across the picture and z is the distance ahead. A
            // point behind the camera can still give x and y in range, so z is checked as well.
            const Vector3 target = cam->WorldToViewportPoint(heart_->transform().position());
            EXPECT_GT(target.z, 0.f);
            EXPECT_TRUE(target.x > 1 / 3.f && target.x < 2 / 3.f && target.y > 1 / 3.f &&
                        target.y < 2 / 3.f)
                << target.x << ", " << target.y << ": the stag in the middle third";
            const Vector3 b = cam->WorldToViewportPoint(bullet->transform().position());
            EXPECT_TRUE(b.z > 0.f && b.x > 0.f && b.x < 1.f && b.y > 0.f && b.y < 1.f)
                << b.x << ", " << b.y << ", " << b.z << ": the bullet in frame";
            // A ball of radius 0.05 around the camera may touch the player's own colliders and no
            // others; touching anything else means the camera has entered it.
            for (Collider* c :
                 Physics::OverlapSphere(cam->transform().position(), 0.05f, shot::kIgnoreWalkThru))
                EXPECT_EQ(c->gameObject().tag, "Player") << "inside " << c->gameObject().name;
            EXPECT_FALSE(Shown("Canvas/ScopeButton"));
            EXPECT_FALSE(Shown("TouchRig/Fire"));
            EXPECT_FALSE(Shown("Canvas/ZoomDial"));
            EXPECT_FALSE(Shown("Canvas/SimpleAim"));
            // EXPECT does not stop a test, so without this one bad framing could be reported again
            // for thousands of frames.
            if (::testing::Test::HasFailure()) break;
        }
        Frames(1);
    }
    ASSERT_FALSE(bullet) << "the bullet struck";
    // Without this count the test would pass if the view never came on, as the checks in the loop
    // would not run.
    EXPECT_GT(filmed, 100);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 150);
    EXPECT_TRUE(Shown("Canvas/ScoreText")) << "the shot message stays";
    // The view gets three frames after the impact to hand back the camera and the HUD.
    Frames(3);
    EXPECT_FALSE(BulletView::On);
    EXPECT_TRUE(Shown("Canvas/ScopeButton"));
    EXPECT_TRUE(Shown("TouchRig/Fire"));
    EXPECT_TRUE(Shown("Canvas/SimpleAim"));
}

struct SkipCase {
    const char* name;
    int how;  // 0 Fire1, 1 Space, 2 a tap
};

// The scene is loaded afresh for each way of skipping, so no case sees the coins or the time scale
// of another.
class RangeBulletSkip : public RangeBulletView, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RangeBulletSkip, SkipsToTheFinalMetresAndTheSlowMotionRunsOnFromThere) {
    Press("Fire1");
    Ref<GameObject> bullet = gun_->bullet;
    Frames(20);  // still in the rifle's staged start
    ASSERT_TRUE(bullet && BulletView::On);
    switch (GetParam().how) {
        case 0:
            Press("Fire1");
            break;
        case 1:
            Press("Space");
            break;
        default:
            // The finger lands and lifts at the same point one frame apart, so it is a tap and not
            // a drag.
            Input::InjectTouch(7, TouchAction::Down, {640.f, 300.f});
            Frames(1);
            Input::InjectTouch(7, TouchAction::Up, {640.f, 300.f});
            Frames(1);
    }
    bool slowNearTarget = false;
    int frames = 0;
    for (; frames < 600 && bullet; ++frames) {
        // The slow motion covers only part of the flight, so the flag stays set once the scale has
        // been seen at 0.015.
        slowNearTarget = slowNearTarget || std::abs(Time::timeScale - 0.015f) < 1e-4f;
        Frames(1);
    }
    EXPECT_FALSE(bullet);
    // The loop allows 600 frames, so a flight that was not cut short fails here, at 120 frames or
    // two seconds, rather than by running out of frames.
    EXPECT_LT(frames, 120) << "a second or two of real time, not nine";
    EXPECT_TRUE(slowNearTarget) << "the look-ahead's slow motion of the final metres";
    // The same 150 coins as for the flight watched in full: skipping does not change what the hit
    // pays.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Coins), 150);
    Frames(3);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(Shown("Canvas/ScopeButton"));
    EXPECT_TRUE(Shown("TouchRig/Fire"));
}

// The last argument names each case after its input; gtest needs these names to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(Inputs, RangeBulletSkip,
                         ::testing::Values(SkipCase{"Fire1", 0}, SkipCase{"Space", 1},
                                           SkipCase{"Tap", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

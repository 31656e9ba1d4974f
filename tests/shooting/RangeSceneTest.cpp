// The range scene from content: six rifles from the rifle prefabs, wired to the rig, the HUD
// widgets and the time controller, each with its own tuning.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animation.hpp"
#include "engine/animation/AnimationSystem.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/content/Content.hpp"
#include "engine/content/SceneManager.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/services/Services.hpp"
#include "engine/tween/TweenSystem.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InstallUI.hpp"
#include "engine/ui/Slider.hpp"
#include "shooting/FPSController.hpp"
#include "shooting/GunHanddle.hpp"
#include "shooting/TimeManager.hpp"
#include "state/GameStatics.hpp"
#include "state/TimeScaleRule.hpp"

namespace {

using namespace engine;

class RangeScene : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameStatics();
        timescale::Reset();
        Content::SetRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "content");
        ServiceOptions services;
        services.nullRenderer = false;
        services.navigation = false;
        InstallServices(engine_, services);
        SceneManager::LoadBuildList();
        SceneManager::LoadSceneNow("Range");
        engine_.RunFrames(3, 1.0 / 60);
        handle_ = GunHanddle::instance.get();
        ASSERT_NE(handle_, nullptr);
    }
    void TearDown() override {
        Input::ClearInjected();
        timescale::Reset();
        ResetGameStatics();
    }
    Engine engine_;
    GunHanddle* handle_ = nullptr;
};

TEST_F(RangeScene, SixRiflesEachBetterThanTheLast) {
    ASSERT_EQ(handle_->Guns.size(), 6u);
    EXPECT_EQ(handle_->CurrentGun.get(), handle_->Guns[0].get());
    for (size_t i = 0; i < 6; ++i) {
        const Gun* g = handle_->Guns[i].get();
        ASSERT_NE(g, nullptr) << i;
        SCOPED_TRACE(g->gameObject().name);
        const char want[] = {'R', 'i', 'f', 'l', 'e', char('0' + i), 0};
        EXPECT_EQ(g->gameObject().name, want);
        EXPECT_GE(g->ZoomFOVLists.size(), 6u);
        EXPECT_TRUE(g->Bullets && g->Shell && g->ShellSpawn && g->SoundGunFire &&
                    g->SoundBoltStart && g->SoundBoltEnd && g->SoundReloadStart &&
                    g->SoundReloadEnd);
        EXPECT_EQ(g->NormalCamera.get(), handle_->FPScamera.get());
        EXPECT_TRUE(g->mainSlider && g->simpleAim && g->followCam && g->gunCam && g->time);
        EXPECT_EQ(g->crossHairOwnUse.size(), 3u);
        EXPECT_EQ(g->Clip, g->ClipSize);
        auto* anim = g->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        for (const char* clip : {"Idle", "Shoot", "Reload", "Bolt"})
            EXPECT_NE(anim->GetClip(clip), nullptr) << clip;
        EXPECT_EQ(g->gameObject().activeSelf(), i == 0);
        if (i == 0) continue;
        // A better rifle: no slower, no more kick, no smaller magazine, no weaker scope.
        const Gun* p = handle_->Guns[i - 1].get();
        EXPECT_LE(g->FireRate, p->FireRate);
        EXPECT_LT(g->KickPower, p->KickPower);
        EXPECT_GE(g->ClipSize, p->ClipSize);
        EXPECT_LT(g->ZoomFOVLists.back(), p->ZoomFOVLists.back());
        EXPECT_NE(g->SoundGunFire, p->SoundGunFire);
    }
}

TEST_F(RangeScene, FireWorksTheBoltAndThrowsACase) {
    Gun* gun = handle_->CurrentGun.get();
    // Look at the open sky, so no target in line makes it a bullet-camera shot; the first shot
    // waits one FireRate from the start anyway.
    FPSController::instance->rotationYtemp = 60.f;
    engine_.RunFrames(60, 1.0 / 60);
    Input::InjectButton("Fire1", true);
    engine_.RunFrames(1, 1.0 / 60);
    Input::InjectButton("Fire1", false);
    EXPECT_EQ(gun->gunState, 1);
    EXPECT_EQ(gun->AmmoIn, 0);
    EXPECT_NE(GameObject::Find("Bullet(Clone)"), nullptr);
    bool shell = false;
    for (int i = 0; i < 400 && !(gun->gunState == 0 && gun->AmmoIn == 1); ++i) {
        engine_.RunFrames(1, 1.0 / 60);
        shell = shell || GameObject::Find("Shell(Clone)");
    }
    EXPECT_TRUE(shell);
    EXPECT_EQ(gun->AmmoIn, 1);
    EXPECT_EQ(gun->Clip, gun->ClipSize - 1);
}

TEST_F(RangeScene, AFingerDraggingTheZoomSliderZoomsWithoutTurningTheView) {
    Gun* gun = handle_->CurrentGun.get();
    gun->ZoomButton();
    engine_.RunFrames(10, 1.0 / 60);
    ui::Slider* slider = handle_->mainSlider.get();
    auto at = ui::EventSystem::ScreenCenterOf(slider->gameObject());
    ASSERT_TRUE(at.has_value());
    const Quaternion before = handle_->FPScamera->transform().rotation();
    const Quaternion body = GameObject::Find("Player")->transform().rotation();
    Vector2 p = *at;
    Input::InjectTouch(4, TouchAction::Down, p);
    engine_.RunFrames(1, 1.0 / 60);
    for (int i = 0; i < 12; ++i) {
        p += Vector2(0.f, 12.f);  // up the slider, towards the strongest step
        Input::InjectTouch(4, TouchAction::Move, p);
        engine_.RunFrames(1, 1.0 / 60);
    }
    Input::InjectTouch(4, TouchAction::Up, p);
    engine_.RunFrames(5, 1.0 / 60);
    EXPECT_GT(gun->IndexZoom, 0) << "the slider took the finger";
    EXPECT_TRUE(gun->Zooming);
    // The scope's breathing wobble moves it a tenth of a degree; a turn would be degrees.
    EXPECT_LT(glm::angle(before * glm::inverse(handle_->FPScamera->transform().rotation())), 0.01f)
        << "the view did not turn";
    EXPECT_LT(glm::angle(body * glm::inverse(GameObject::Find("Player")->transform().rotation())),
              0.01f);
}

TEST_F(RangeScene, TheSliderKnobFollowsTheWheel) {
    Gun* gun = handle_->CurrentGun.get();
    gun->ZoomButton();
    engine_.RunFrames(2, 1.0 / 60);
    for (int i = 0; i < 3; ++i) handle_->ZoomAdjust(1);
    engine_.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(gun->IndexZoom, 3);
    EXPECT_FLOAT_EQ(handle_->mainSlider->value(), 3.f);
    handle_->ZoomAdjust(-1);
    engine_.RunFrames(2, 1.0 / 60);
    EXPECT_EQ(gun->IndexZoom, 2) << "the knob's own notice must not undo the step";
    EXPECT_FLOAT_EQ(handle_->mainSlider->value(), 2.f);
}

TEST_F(RangeScene, ZoomedOnTheSliderTheNextRifleComesUpAtStepZeroScopeDown) {
    Gun* last = handle_->Guns[5].get();
    handle_->SwitchGun(5);
    engine_.RunFrames(5, 1.0 / 60);
    last->ZoomButton();
    ui::Slider* slider = handle_->mainSlider.get();
    slider->SetValue(slider->maxValue());  // dragged to its top
    engine_.RunFrames(60, 1.0 / 60);
    ASSERT_EQ(last->IndexZoom, int(last->ZoomFOVLists.size()) - 1);
    ASSERT_TRUE(last->Zooming);
    const float fov = handle_->FPScamera->fieldOfView;
    handle_->SwitchGun(0);
    engine_.RunFrames(30, 1.0 / 60);
    Gun* first = handle_->Guns[0].get();
    EXPECT_EQ(first->IndexZoom, 0);
    EXPECT_FALSE(first->Zooming);
    EXPECT_FLOAT_EQ(handle_->FPScamera->fieldOfView, first->fovTemp);
    EXPECT_GT(handle_->FPScamera->fieldOfView, fov);
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

}  // namespace

// Zoom steps, the slider and scope buttons, field-of-view easing, sensitivity, pitch, switching.
#include "RigFixture.hpp"

#include "engine/audio/AudioSource.hpp"
#include "state/GlobalScripts.hpp"

namespace rigtest {
namespace {

// From the hip the toggle goes to step 1, then 2, and then out with the index back at 0. It does
// not stop at step 0 with the scope up; ZoomButton is what opens there.
TEST_F(RigTest, ZoomToggleCyclesThroughTheStepsAndOut) {
    Gun* gun = AddRifle("Rifle", {30, 20, 10});
    Begin();
    ASSERT_FALSE(gun->Zooming);
    struct Step {
        int index;
        bool zooming;
    };
    for (Step want : {Step{1, true}, Step{2, true}, Step{0, false}}) {
        gun->ZoomToggle();
        EXPECT_EQ(gun->IndexZoom, want.index);
        EXPECT_EQ(gun->Zooming, want.zooming);
    }
}

TEST_F(RigTest, ZoomDeltaStopsAtTheEndsAndIgnoresAnInactiveRifle) {
    Gun* gun = AddRifle("Rifle", {30, 20, 10});
    Begin();
    // Five steps up a list of three end at its last index, 2; unlike the toggle, ZoomDelta does
    // not wrap.
    for (int i = 0; i < 5; ++i) gun->ZoomDelta(1);
    EXPECT_EQ(gun->IndexZoom, 2);
    for (int i = 0; i < 5; ++i) gun->ZoomDelta(-1);
    EXPECT_EQ(gun->IndexZoom, 0);
    gun->ZoomDelta(0);  // zero counts as down
    EXPECT_EQ(gun->IndexZoom, 0);
    gun->Active = false;
    // The index is 0 here and a step up would be possible, so its staying at 0 is due to Active
    // alone.
    gun->ZoomDelta(1);
    EXPECT_EQ(gun->IndexZoom, 0);
}

// The field of view closes a tenth of the remaining gap each frame, while the sensitivity is
// already at its zoomed value after the first.
TEST_F(RigTest, FieldOfViewEasesATenthPerFrameAndSensitivityFollowsIt) {
    Gun* gun = AddRifle("Rifle", {40, 10});
    fpsCam_->fieldOfView = 60.f;
    Begin();
    gun->Zooming = true;
    gun->IndexZoom = 1;
    Run(1);
    EXPECT_NEAR(fpsCam_->fieldOfView, 60.f - 5.f, 1e-4f);  // a tenth of the 50-degree gap
    EXPECT_NEAR(gun->MouseSensitiveZoom, 0.16f, 1e-6f);
    // The look controller's multipliers are checked a frame later than the rifle's own value,
    // which leaves time for them to be passed on.
    Run(1);
    EXPECT_NEAR(look_->sensitivityXMult, 0.16f, 1e-6f);
    EXPECT_NEAR(look_->sensitivityYMult, 0.16f, 1e-6f);
    EXPECT_TRUE(look_->Noise);
    EXPECT_FALSE(gunCam_->enabled());  // the rifle model is hidden while zoomed
    // A gap of 50 degrees shrinks by the factor 0.9 each frame; after 200 frames far less than the
    // allowed thousandth is left.
    Run(200);
    EXPECT_NEAR(fpsCam_->fieldOfView, 10.f, 1e-3f);
    gun->Zooming = false;
    Run(200);
    EXPECT_NEAR(fpsCam_->fieldOfView, 60.f, 1e-3f);
    EXPECT_FLOAT_EQ(look_->sensitivityXMult, gun->MouseSensitive);
    EXPECT_FALSE(look_->Noise);
    EXPECT_TRUE(gunCam_->enabled());
}

// An empty list must not be indexed: zooming then changes neither the field of view nor the
// sensitivity's value of 0.5, and the toggle can only lower the scope.
TEST_F(RigTest, ZoomingWithAnEmptyListLeavesTheFieldOfView) {
    Gun* gun = AddRifle("Rifle", {});
    fpsCam_->fieldOfView = 60.f;
    Begin();
    gun->Zooming = true;
    gun->ZoomToggle();  // nothing to step through: out again
    EXPECT_FALSE(gun->Zooming);
    gun->Zooming = true;
    Run(20);
    EXPECT_FLOAT_EQ(fpsCam_->fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(gun->MouseSensitiveZoom, 0.5f);
}

TEST_F(RigTest, AStepBeyondTheRiflesListUsesItsLastStep) {
    // The zoom dial selects steps 0..5 whatever the rifle has.
    Gun* gun = AddRifle("Rifle", {30, 20});
    Begin();
    gun->Zooming = true;
    gun->IndexZoom = 5;
    // The rifle has two steps, so index 5 reads the last entry, 20, instead of running past the
    // end of the list.
    Run(300);
    EXPECT_NEAR(fpsCam_->fieldOfView, 20.f, 1e-3f);
}

TEST_F(RigTest, AudioPitchFollowsTheTimeScaleButNotBelowAHalf) {
    Gun* gun = AddRifle("Rifle");
    Begin();
    // A bullet in flight keeps the slow motion (the rifle's recovery waits for it to go).
    gun->bullet = engine_.CreateGameObject("InFlight");
    timeManager_->SetEnabled(false);  // only the scale we set, no creeping back up
    struct Case {
        float scale, pitch;
    };
    // The pitch is the larger of the scale and 0.5: scales 0.01 and 0.3 both give 0.5, while 0.8
    // passes through unchanged.
    for (Case c : {Case{0.01f, 0.5f}, Case{0.3f, 0.5f}, Case{0.8f, 0.8f}, Case{1.f, 1.f}}) {
        Time::timeScale = c.scale;
        Run(1);
        EXPECT_FLOAT_EQ(gun->GetComponent<AudioSource>()->pitch, c.pitch) << c.scale;
    }
}

// The two scope buttons and the slider act on the same few things: the zoom flag and step, the
// slider's own visibility, the aim marker and the reticle. Marker and slider are never shown
// together here.
TEST_F(RigTest, ScopeButtonsAndSliderRaiseAndLowerTheScope) {
    GlobalScripts::CurrLevelIndex = 4;  // reticle 4 mod 3 = 1
    Gun* gun = AddRifle("Rifle");
    Begin();
    gun->ZoomButton();
    EXPECT_TRUE(gun->Zooming);
    EXPECT_EQ(gun->IndexZoom, 0);
    // The slider opens slightly above zero, yet 0.15 still counts as step 0.
    EXPECT_FLOAT_EQ(slider_->value(), 0.15f);
    EXPECT_TRUE(slider_->gameObject().activeSelf());
    EXPECT_FALSE(aim_->gameObject().activeSelf());
    EXPECT_TRUE(reticles_[1]->gameObject().activeSelf());
    EXPECT_FALSE(reticles_[0]->gameObject().activeSelf());

    // The fraction is cut off, not rounded: 3.7 gives step 3. No listener is bound in this test,
    // so sliderValue is called by hand.
    slider_->SetValue(3.7f);
    gun->sliderValue();
    EXPECT_EQ(gun->IndexZoom, 3);
    EXPECT_TRUE(gun->Zooming);

    gun->ZoomButton1();
    EXPECT_FALSE(gun->Zooming);
    EXPECT_FLOAT_EQ(slider_->value(), 0.f);
    EXPECT_FALSE(slider_->gameObject().activeSelf());
    EXPECT_TRUE(aim_->gameObject().activeSelf());
    EXPECT_FALSE(reticles_[1]->gameObject().activeSelf());
}

// A switch has to undo what the old rifle did to the shared camera and slider and set them up for
// the new one, without a frame in between.
TEST_F(RigTest, SwitchingRiflesResetsZoomAndRestoresTheFieldOfViewAtOnce) {
    fpsCam_->fieldOfView = 60.f;
    Gun* first = AddRifle("Rifle0", {30, 20, 10});
    Gun* second = AddRifle("Rifle1", {25, 15, 8, 4, 2, 1});
    Begin();
    EXPECT_EQ(handle_->CurrentGun.get(), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    // The slider's top is the last step's index: 2 for three steps, and 5 for the six of the
    // second rifle.
    EXPECT_FLOAT_EQ(slider_->maxValue(), 2.f);

    first->Zooming = true;
    first->IndexZoom = 2;
    Run(30);
    // After 30 frames about 2 of the 50 degrees are left, so the view is near 12 and the jump back
    // to 60 is plain to see.
    ASSERT_LT(fpsCam_->fieldOfView, 20.f);
    handle_->SwitchGun();
    EXPECT_EQ(handle_->CurrentGun.get(), second);
    EXPECT_EQ(handle_->GunIndex, 1);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_FALSE(second->Zooming);
    EXPECT_EQ(second->IndexZoom, 0);
    // No frame has run since the switch, so this is a direct reset and not the usual easing.
    EXPECT_FLOAT_EQ(fpsCam_->fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(slider_->maxValue(), 5.f);
    EXPECT_EQ(Gun::instance.get(), second);
    // The model starts a unit low and the sway brings it up to its rest pose, standing still
    // 0.015 above it.
    EXPECT_NEAR(second->transform().localPosition().y, -0.2f - 1.f, 1e-5f);
    // Two seconds let the sway lift the model through the whole unit.
    Run(120);
    EXPECT_NEAR(second->transform().localPosition().y, -0.2f + 0.015f, 0.003f);

    handle_->SwitchGun();  // wraps to the first
    EXPECT_EQ(handle_->CurrentGun.get(), first);
    handle_->SwitchGun(7);  // no such rifle: all put away, the current one stays named
    EXPECT_FALSE(first->gameObject().activeSelf());
}

// The rifle's object is inactive from the start, so its rest pose has to be known by the time it
// is first switched to.
TEST_F(RigTest, ARifleWhoseObjectStartsInactiveComesUpToItsOwnRestPose) {
    Gun* first = AddRifle("Rifle0");
    Gun* kept = AddRifle("Rifle1", {40, 30, 20, 10, 6, 3}, false);
    handle_->Guns = {first, kept};  // as the scene lists them
    Begin();
    handle_->SwitchGun(1);
    // The pose must be stored before the model is lowered by a unit for its entrance; stored
    // afterwards, y would be -1.2 and the rifle would settle there.
    EXPECT_EQ(kept->positionTemp, Vector3(0.2f, -0.2f, 0.5f));
    Run(120);
    const Vector3 at = kept->transform().localPosition();
    EXPECT_NEAR(at.x, 0.2f, 0.003f);
    EXPECT_NEAR(at.y, -0.2f + 0.015f, 0.003f);
    EXPECT_NEAR(at.z, 0.5f, 0.003f);
}

TEST_F(RigTest, ZoomedOnTheSliderTheNextRifleStillComesUpAtStepZeroScopeDown) {
    fpsCam_->fieldOfView = 60.f;
    Gun* first = AddRifle("Rifle0");
    Gun* second = AddRifle("Rifle1");
    // The slider tells every rifle, as the scenes bind it.
    for (Gun* g : {first, second})
        slider_->onValueChanged.AddListener([g](float) { g->sliderValue(); });
    Begin();
    first->ZoomButton();
    // Both listeners run, so the rifle that is put away is also told to go to step 5; the switch
    // has to clear that too.
    slider_->SetValue(slider_->maxValue());
    Run(30);
    ASSERT_EQ(first->IndexZoom, 5);
    handle_->SwitchGun(1);
    // Half a second shows that the reset holds: a step left over from the slider would pull the
    // field of view away from 60 again.
    Run(30);
    EXPECT_EQ(second->IndexZoom, 0);
    EXPECT_FALSE(second->Zooming);
    EXPECT_FLOAT_EQ(slider_->value(), 0.f);
    EXPECT_FALSE(slider_->gameObject().activeSelf());
    EXPECT_NEAR(fpsCam_->fieldOfView, 60.f, 1e-3f);
}

TEST_F(RigTest, NoSwitchWhileTheFirstPersonCameraIsOff) {
    Gun* first = AddRifle("Rifle0");
    AddRifle("Rifle1");
    Begin();
    // The disabled first-person camera is what marks a followed flight, and SwitchGun refuses
    // while it is off, even for a rifle that exists.
    fpsCam_->SetEnabled(false);  // a followed bullet in flight
    handle_->SwitchGun(1);
    EXPECT_EQ(handle_->CurrentGun.get(), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
}

}  // namespace
}  // namespace rigtest

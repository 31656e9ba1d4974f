// The look controller, the input layer and the zoom dial.
#include "RigFixture.hpp"

#include "engine/input/Input.hpp"
#include "shooting/CustomTouchControl.hpp"

namespace rigtest {
namespace {

// With the input layer off, the mouseDirection a test writes stays in force frame after frame, so
// a test that wants the push to end has to write zero itself.
class Look : public RigTest {
  protected:
    void SetUp() override {
        AddRifle("Rifle");
        Begin();
        input_->SetEnabled(false);  // drive the look controller directly
        // The time controller's order with respect to the look controller is its own; here
        // the scale stays what the test sets.
        timeManager_->SetEnabled(false);
        look_->mouseDirection = {0, 0};
    }
};

// One unit of input moves the target rotationXtemp by 15, and the view then closes a third of the
// remaining gap per frame: 0 + 15/3 = 5, then 5 + (15 - 5)/3 = 8.33 with the input back at zero.
TEST_F(Look, OneFrameOfInputMovesTheTargetFullyAndTheViewAThird) {
    rifles_[0]->SetEnabled(false);  // keep the sensitivity factors at 1
    look_->mouseDirection = {1, 0};
    Run(1);
    EXPECT_FLOAT_EQ(look_->rotationXtemp, 15.f);
    EXPECT_FLOAT_EQ(look_->rotationX, 5.f);
    look_->mouseDirection = {0, 0};
    Run(1);
    EXPECT_FLOAT_EQ(look_->rotationX, 5.f + 10.f / 3.f);
    // The yaw reaches the look object.
    EXPECT_NEAR(player_->transform().eulerAngles().y, 5.f + 10.f / 3.f, 1e-3f);
}

// The step of a third is multiplied by the time scale: 15/3 * 0.01 = 0.05 degrees instead of 5.
TEST_F(Look, InSlowMotionTheViewFollowsMoreSlowly) {
    rifles_[0]->SetEnabled(false);
    timeManager_->SetEnabled(false);
    Time::timeScale = 0.01f;
    look_->mouseDirection = {1, 0};
    Run(1);
    EXPECT_FLOAT_EQ(look_->rotationX, 15.f / 3.f * 0.01f);
}

TEST_F(Look, RecoilDecaysByATwentiethPerFrame) {
    look_->stunY = 10.f;
    for (int n : {1, 5, 30}) {
        // Put back to 10 for each n, so the runs do not add up: 9.5 after one frame, about 7.74
        // after 5 and 2.15 after 30.
        look_->stunY = 10.f;
        Run(n);
        EXPECT_NEAR(look_->stunY, 10.f * std::pow(0.95f, float(n)), 1e-4f) << n;
    }
}

TEST_F(Look, PitchStaysWithinSixtyDegreesAndAFullTurnOfYawWraps) {
    rifles_[0]->SetEnabled(false);
    look_->mouseDirection = {0, 1};
    // The view nears the limited target by a fraction of the gap, so it takes many frames before
    // the two compare equal as floats. The way down gets twice as many, having 120 degrees to
    // cross.
    Run(60);
    EXPECT_FLOAT_EQ(look_->rotationY, 60.f);
    EXPECT_FLOAT_EQ(look_->rotationYtemp, 60.f);
    look_->mouseDirection = {0, -1};
    Run(120);
    EXPECT_FLOAT_EQ(look_->rotationY, -60.f);

    look_->mouseDirection = {0, 0};
    look_->rotationXtemp = 400.f;
    look_->rotationX = 359.f;
    Run(1);  // 359 + 41/3 passes 360: both back to 0
    EXPECT_FLOAT_EQ(look_->rotationX, 0.f);
    EXPECT_FLOAT_EQ(look_->rotationXtemp, 0.f);
}

TEST_F(Look, HoldingBreathFadesTheWobble) {
    look_->Noise = true;
    look_->breathHolderValtarget = 0.f;
    // The value starts at 1, so the first frame takes off a tenth. After 61 frames it must be
    // close to 0, not exactly there.
    Run(1);
    EXPECT_FLOAT_EQ(look_->breathHolderVal, 0.9f);
    Run(60);
    EXPECT_LT(look_->breathHolderVal, 0.01f);
}

TEST_F(Look, TheStickRespondsWithTheSquareOfItsPush) {
    struct Case {
        Vector3 input;
        float length;
    };
    // The length is capped at 1 and then squared: 0.5 gives 0.25, a push of 2 gives 1, and (0.3,
    // 0, 0.4) has length 0.5 and gives 0.25. Zero input must give zero, not a NaN from normalising
    // it.
    for (Case c : {Case{{0.5f, 0, 0}, 0.25f}, Case{{0, 0, 1}, 1.f}, Case{{0, 0, 2}, 1.f},
                   Case{{0.3f, 0, 0.4f}, 0.25f}, Case{{0, 0, 0}, 0.f}}) {
        look_->Move(c.input);
        EXPECT_NEAR(glm::length(motor_->inputMoveDirection), c.length, 1e-5f);
        // The direction field keeps the raw input, so it still holds a length of 2 where the motor
        // gets 1.
        EXPECT_EQ(look_->direction, c.input);
    }
    // Turned by the yaw of the look object: forward input walks where the view looks.
    player_->transform().SetRotation(Quat::Euler(0, 90, 0));
    // Move is called with no frame in between, so the controller's own yaw cannot replace the
    // rotation just set. A yaw of 90 degrees turns forward, +z, into +x.
    look_->Move({0, 0, 1});
    EXPECT_NEAR(motor_->inputMoveDirection.x, 1.f, 1e-5f);
    EXPECT_NEAR(motor_->inputMoveDirection.z, 0.f, 1e-5f);
}

TEST_F(RigTest, TheInputLayerReadsTheRigsNamesAndDrivesTheRifle) {
    Gun* gun = AddRifle("Rifle");
    Gun* other = AddRifle("Rifle1");
    Begin();
    // The first shot has to wait one FireRate from the start, so time passes before Fire1 is
    // pressed.
    Run(30);
    Input::InjectAxis("Mouse X", 0.5f);
    Input::InjectButton("LeftShift", true);
    Run(1);
    EXPECT_FLOAT_EQ(look_->mouseDirection.x, 0.5f);
    EXPECT_FLOAT_EQ(look_->breathHolderValtarget, 0.f);
    Input::ClearInjected();
    Run(1);
    EXPECT_FLOAT_EQ(look_->breathHolderValtarget, 1.f);

    Input::InjectButton("Fire1", true);
    Run(1);
    Input::InjectButton("Fire1", false);
    EXPECT_EQ(BulletCount(), 1);
    EXPECT_EQ(gun->gunState, 1);

    Input::InjectButton("Fire2", true);
    Run(1);
    Input::InjectButton("Fire2", false);
    EXPECT_TRUE(gun->Zooming);
    Run(1);
    EXPECT_TRUE(gun->Zooming);  // pressed once, toggled once

    Input::InjectAxis("Mouse ScrollWheel", 1.f);
    // The wheel is held for two frames and gives one zoom step in each, from 0 to 2.
    Run(2);
    Input::ClearAxis("Mouse ScrollWheel");
    EXPECT_EQ(gun->IndexZoom, 2);

    Input::InjectButton("X", true);
    Run(1);
    Input::InjectButton("X", false);
    EXPECT_EQ(gun->Offset, Vector2(0, 1));

    Input::InjectButton("Q", true);
    Run(1);
    Input::InjectButton("Q", false);
    EXPECT_EQ(handle_->CurrentGun.get(), other);
}

TEST_F(RigTest, TheZoomDialStaysWithinItsRangeAndSetsTheStep) {
    Gun* gun = AddRifle("Rifle");
    GameObject* dialObj = engine_.CreateGameObject("Dial");
    auto* dial = dialObj->AddComponent<CustomTouchControl>();
    dial->playerGuns.emplace_back(&gun->gameObject());
    Begin();
    // The dial's angle min_ starts at the top of its range, which is the end for no zoom.
    EXPECT_FLOAT_EQ(dial->min_, dial->maxValue);
    EXPECT_EQ(dial->currentGunRef.get(), gun);

    // A call changes the rate by 0.2, so 25 calls cover the range from 0 to 5. The other 15 push
    // against the limit, where rate, step and angle must all hold.
    for (int i = 0; i < 40; ++i) dial->StartDragUpOrDown(-1.f);  // down: zoom in
    EXPECT_FLOAT_EQ(dial->rateOfZoom, 5.f);
    EXPECT_EQ(gun->IndexZoom, 5);
    EXPECT_GE(dial->min_, dial->minValue);
    const float angle = dial->min_;
    dial->StartDragUpOrDown(0.f);  // no vertical movement: nothing changes
    EXPECT_FLOAT_EQ(dial->min_, angle);
    EXPECT_EQ(gun->IndexZoom, 5);

    for (int i = 0; i < 40; ++i) dial->StartDragUpOrDown(1.f);
    EXPECT_FLOAT_EQ(dial->rateOfZoom, 0.f);
    EXPECT_EQ(gun->IndexZoom, 0);
    EXPECT_LE(dial->min_, dial->maxValue);

    dial->StartDragUpOrDown(-1.f);
    EXPECT_NEAR(dial->rateOfZoom, 0.2f, 1e-6f);
    // The step is the whole part of the rate, so 0.2 leaves the rifle at step 0.
    EXPECT_EQ(gun->IndexZoom, 0);  // truncated
}

}  // namespace
}  // namespace rigtest

// The touch-control rig: on-screen stick, look pad and buttons read back through Input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "kits/touch/TouchButton.hpp"
#include "kits/touch/TouchJoystick.hpp"
#include "kits/touch/TouchLookPad.hpp"
#include "kits/touch/TouchRig.hpp"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchAction;
using engine::Vector2;
using kits::ScreenRect;
using kits::TouchButton;
using kits::TouchJoystick;
using kits::TouchLookPad;
using kits::TouchRig;

// A landscape phone-like screen of 1280 x 720: one unit of layout is 720 pixels.
//   stick:  bottom-left square (36, 36) - (396, 396), reach 72 px
//   look:   the right half
//   Fire1:  bottom-right square (1100, 36) - (1244, 180), over the look pad
//   Jump, LeftShift, R, Q: a column above Fire1
class TouchRigTest : public ::testing::Test {
  protected:
    // The short side of the test screen in pixels, used to turn a drag into the expected look axis
    // value.
    static constexpr float kUnit = 720.f;

    // Screen size and input come first, then the rig, then its controls as children. The stick
    // keeps its default radius and floating mode, and the look pad keeps its default area and
    // sensitivity; the expected numbers in the tests rest on those defaults, so changing one
    // changes them. The stick's rect follows from 0.05 * 720 = 36 and 0.5 * 720 = 360.
    TouchRigTest() {
        savedW_ = engine::Screen::width;
        savedH_ = engine::Screen::height;
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::InstallInput(engine_);
        rigObject_ = engine_.CreateGameObject("TouchRig");
        rig_ = rigObject_->AddComponent<TouchRig>();
        stick_ = Child("Stick")->AddComponent<TouchJoystick>();
        stick_->rect.anchorMin = stick_->rect.anchorMax = {0, 0};
        stick_->rect.pivot = {0, 0};
        stick_->rect.position = {0.05f, 0.05f};
        stick_->rect.size = {0.5f, 0.5f};
        look_ = Child("Look")->AddComponent<TouchLookPad>();
        fire_ = Button("Fire1", 0);
        Button("Jump", 1);
        Button("LeftShift", 2);
        Button("R", 3);
        Button("Q", 4);
    }
    // This body runs before engine_ is destroyed, so the engine is torn down with the old screen
    // size already back.
    ~TouchRigTest() override {
        engine::Screen::width = savedW_;
        engine::Screen::height = savedH_;
    }

    // Parenting under the rig's transform is what makes a control part of the rig, and it gives
    // the object the path "TouchRig/<name>" that the tests pass to Find.
    engine::GameObject* Child(const char* name) {
        return engine_.CreateGameObject(name, &rigObject_->transform());
    }
    // The same string names both the object and the input it emulates. Rows are 0.25 * 720 = 180
    // px apart and buttons 144 px high, which leaves a gap of 36 px: row 0 spans 36 to 180, row 1
    // starts at 216.
    TouchButton* Button(const char* name, int row) {
        auto* b = Child(name)->AddComponent<TouchButton>();
        b->button = name;
        b->rect.anchorMin = b->rect.anchorMax = {1, 0};
        b->rect.pivot = {1, 0};
        b->rect.position = {-0.05f, 0.05f + 0.25f * static_cast<float>(row)};
        b->rect.size = {0.2f, 0.2f};
        return b;
    }
    // Asks the active rig for its widgets, so the point follows the current layout and screen
    // size. It needs an active rig. A control that is not listed records a failure without
    // stopping the test, and the caller gets a default point.
    static Vector2 CenterOf(const kits::TouchControl* c) {
        for (const auto& w : TouchRig::active()->Widgets())
            if (w.control == c) return w.rect.center();
        ADD_FAILURE() << "control not among the widgets";
        return {};
    }
    // Injects a touch without running a frame, so several events can be given to the same frame;
    // the tests call Step before they read the result.
    static void Finger(int id, TouchAction a, Vector2 p) { Input::InjectTouch(id, a, p); }
    void Step(int n = 1) { engine_.RunFrames(n, 1.0 / 60.0); }

    engine::Engine engine_;
    // These pointers are borrowed from engine_ and are not deleted here.
    engine::GameObject* rigObject_ = nullptr;
    TouchRig* rig_ = nullptr;
    TouchJoystick* stick_ = nullptr;
    TouchLookPad* look_ = nullptr;
    TouchButton* fire_ = nullptr;

  private:
    int savedW_ = 0, savedH_ = 0;
};

struct StickCase {
    Vector2 drag;  // pixels from where the thumb landed
    Vector2 expected;
};

// WithParamInterface adds GetParam to the ordinary fixture, so plain TEST_F tests and
// parameterised ones share the same rig.
class StickDrag : public TouchRigTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickDrag, DrivesHorizontalAndVerticalWithinRangeAndReturnsToZero) {
    const StickCase c = GetParam();
    const Vector2 start{200, 200};
    // The touch gets a frame of its own. A floating stick takes the landing point as its centre,
    // so the axes must still read zero there, and later deflection is measured from (200, 200).
    Finger(0, TouchAction::Down, start);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f) << "a floating stick starts at its centre";
    Finger(0, TouchAction::Move, start + c.drag);
    Step();
    const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    EXPECT_NEAR(h, c.expected.x, 1e-3f);
    EXPECT_NEAR(v, c.expected.y, 1e-3f);
    EXPECT_LE(std::fabs(h), 1.f);
    EXPECT_LE(std::fabs(v), 1.f);
    // The raw axis equals the normal one: the stick's value arrives without smoothing.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), h);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f) << "moving is not looking";
    // The finger lifts while still deflected, so the zero below comes from the release and not
    // from a return to the centre.
    Finger(0, TouchAction::Up, start + c.drag);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

// With a reach of 72 px, a 36 px drag reads 0.5 and an 18 px drag 0.25. The clamp works on the
// length and not per axis: (180, 180) is about 255 px long, so it becomes the unit vector
// (0.70711, 0.70711) and not (1, 1).
INSTANTIATE_TEST_SUITE_P(
    Drags, StickDrag,
    ::testing::Values(StickCase{{36, 0}, {0.5f, 0}}, StickCase{{0, 72}, {0, 1}},
                      StickCase{{0, -18}, {0, -0.25f}},
                      StickCase{{400, 0}, {1, 0}},  // far past the reach: clamped
                      StickCase{{-300, -300}, {-0.70711f, -0.70711f}},
                      StickCase{{180, 180}, {0.70711f, 0.70711f}}));

// The square runs from 36 to 396, so its centre is 216. With floating on, the same touch would
// read 0, because the landing point would be the centre.
TEST_F(TouchRigTest, AFixedStickPushesFromTheCentreOfItsArea) {
    stick_->floating = false;
    Finger(0, TouchAction::Down, {216 + 36, 216});  // half the reach right of the centre
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
}

TEST_F(TouchRigTest, AButtonEmulatesFire1DownForExactlyOneFrame) {
    const Vector2 p = CenterOf(fire_);
    Finger(3, TouchAction::Down, p);
    // The bool results add up as 0 or 1, which counts the frames. Over five frames the press edge
    // must show once and the held state five times, and the wobble in the third frame must not
    // cause a second press.
    int downs = 0, helds = 0;
    for (int f = 0; f < 5; ++f) {
        if (f == 2) Finger(3, TouchAction::Move, p + Vector2(20, 10));  // a wobbling thumb
        Step();
        downs += Input::GetButtonDown("Fire1");
        helds += Input::GetButton("Fire1");
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f) << "the button is over the look pad";
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(helds, 5);
    // The release edge lasts one frame too: GetButtonUp is true in the frame after the lift and
    // false in the next.
    Finger(3, TouchAction::Up, p);
    Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    Step();
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
}

// The first tap latches the key and the second lets it go. Different finger ids are used for the
// two taps, so the latch cannot depend on which finger set it.
TEST_F(TouchRigTest, AToggleButtonLatchesUntilTheNextTap) {
    auto* breath = engine::GameObject::Find("TouchRig/LeftShift")->GetComponent<TouchButton>();
    breath->toggle = true;
    const Vector2 p = CenterOf(breath);
    auto tap = [&](int finger) {
        Finger(finger, TouchAction::Down, p);
        Step();
        Finger(finger, TouchAction::Up, p);
        Step();
    };
    // Fetches the widgets anew on each call. The drawn state must follow the latch, since no
    // finger is down when it is read.
    auto drawnPressed = [&] {
        for (const auto& w : rig_->Widgets())
            if (w.control == breath) return w.pressed;
        return false;
    };
    tap(0);
    // Three idle frames show that the latch lasts without a finger.
    Step(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(drawnPressed());
    tap(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_FALSE(drawnPressed());
}

// These names are read as keys here, not through GetButton. Each key goes through new press, hold
// and release in three frames, and lifting the finger at the end frees id 1 for the next case.
TEST_F(TouchRigTest, ButtonsEmulateTheKeysTheGameReads) {
    const struct {
        const char* name;
        KeyCode key;
    } cases[] = {{"LeftShift", KeyCode::LeftShift}, {"R", KeyCode::R}, {"Q", KeyCode::Q}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* b = engine::GameObject::Find(std::string("TouchRig/") + c.name)
                      ->GetComponent<TouchButton>();
        Finger(1, TouchAction::Down, CenterOf(b));
        Step();
        EXPECT_TRUE(Input::GetKeyDown(c.key));
        Step();
        EXPECT_TRUE(Input::GetKey(c.key));
        EXPECT_FALSE(Input::GetKeyDown(c.key));
        Finger(1, TouchAction::Up, CenterOf(b));
        Step();
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
}

struct LookCase {
    Vector2 drag;  // pixels in one frame
};

class LookDrag : public TouchRigTest, public ::testing::WithParamInterface<LookCase> {};

// The look axis is the movement of this frame, not the distance from the landing point. So it
// reads 0 on touching down, the scaled drag in the frame of the move, and 0 again once the finger
// rests.
TEST_P(LookDrag, MouseXAndYAreProportionalToTheDrag) {
    const Vector2 d = GetParam().drag;
    const Vector2 start{900, 400};
    Finger(0, TouchAction::Down, start);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    Finger(0, TouchAction::Move, start + d);
    Step();
    // Sensitivity 10: a drag across the short side reads 10.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), d.x / kUnit * 10.f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), d.y / kUnit * 10.f, 1e-4f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f) << "a finger at rest does not turn the view";
}

INSTANTIATE_TEST_SUITE_P(Drags, LookDrag,
                         ::testing::Values(LookCase{{72, 0}}, LookCase{{144, 0}},
                                           LookCase{{-36, 18}}, LookCase{{0, -200}}));

// Six moves of 30 px read about 0.4167 each and add up to 2.5, the same as one drag of 180 px. A
// value scaled by frame time or smoothed with a leftover would break the sum.
TEST_F(TouchRigTest, ALookDragSpreadOverFramesAddsUpToTheSameTurn) {
    Finger(0, TouchAction::Down, {800, 300});
    Step();
    float total = 0.f;
    for (int f = 1; f <= 6; ++f) {
        Finger(0, TouchAction::Move, {800.f + 30.f * static_cast<float>(f), 300});
        Step();
        total += Input::GetAxis("Mouse X");
    }
    EXPECT_NEAR(total, 180.f / kUnit * 10.f, 1e-4f);
}

TEST_F(TouchRigTest, StickAndLookWorkWithTwoFingersAtOnce) {
    Finger(0, TouchAction::Down, {200, 200});
    Finger(1, TouchAction::Down, {1000, 400});
    Step();
    // The stick finger moves 36 of 72 px, which reads 0.5, and the look finger 72 px, which reads
    // 72 / 720 * 10 = 1. Each finger drives its own control.
    Finger(0, TouchAction::Move, {236, 200});
    Finger(1, TouchAction::Move, {1072, 400});
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.f, 1e-4f);
    // Lifting the look finger leaves the stick held.
    Finger(1, TouchAction::Up, {1072, 400});
    // This is 72 px above the landing point (200, 200), the full reach, so Vertical is 1.
    Finger(0, TouchAction::Move, {200, 272});
    Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    // And a third finger can look again while the stick is still held.
    Finger(2, TouchAction::Down, {700, 100});
    Step();
    // The stick finger gets no new event here and Vertical still reads 1: a stick holds its value
    // while a finger rests, whereas the look pad falls back to 0.
    Finger(2, TouchAction::Move, {700, 172});
    Step();
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 1.f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f);
}

// A finger belongs to a control from Down to Up, wherever it travels in between. Without that,
// sliding over Fire1 would shoot, and a thumb drifting off the stick would stop the player.
TEST_F(TouchRigTest, AFingerKeepsTheControlItWentDownOn) {
    // Down on the look pad, then across the fire button: still looking, not firing.
    Finger(0, TouchAction::Down, {900, 150});
    Step();
    Finger(0, TouchAction::Move, CenterOf(fire_));
    Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_GT(Input::GetAxis("Mouse X"), 0.f);
    // Down on the stick, then far into the right half: still moving.
    Finger(1, TouchAction::Down, {200, 200});
    Step();
    // The thumb is 800 px from where it landed, far outside the stick's square, and the axis stays
    // clamped at 1.
    Finger(1, TouchAction::Move, {1000, 200});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f);
}

TEST_F(TouchRigTest, AFingerOnNoControlOnlyMovesThePointerAxesLikeTheMouse) {
    // The point is left of the look pad, which starts at x = 640, and above the stick, which ends
    // at y = 396. The raw scale is 0.1 per pixel, so a move of (60, -50) reads 6 and -5.
    Finger(0, TouchAction::Down, {500, 650});  // top of the left half
    Step();
    Finger(0, TouchAction::Move, {560, 600});
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 6.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -5.f);
    EXPECT_FALSE(Input::anyKey()) << "a finger is no mouse click";
}

TEST_F(TouchRigTest, AStickFingerLiftedMidMoveDoesNotTurnTheView) {
    Finger(0, TouchAction::Down, {200, 200});
    Step();
    // Move and Up fall into the same frame, so the stick's finger is already gone when the frame
    // ends. Its 100 px of travel must not leak into the view, where the raw scale would make 10 of
    // it. The second Step checks that nothing arrives a frame late.
    Finger(0, TouchAction::Move, {260, 200});
    Finger(0, TouchAction::Up, {300, 200});
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
}

TEST_F(TouchRigTest, TheMouseWorksTheControlsWithoutAlsoTurningTheView) {
    auto* jump = engine::GameObject::Find("TouchRig/Jump")->GetComponent<TouchButton>();
    // With useMouse left at its default, the pointer presses a button just as a finger does.
    Input::InjectPointerDown(CenterOf(jump));
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Input::InjectPointerUp(CenterOf(jump));
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Jump"));

    Input::InjectPointerDown({200, 200});
    Step();
    Input::InjectPointerMove({236, 200});
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    // The pointer is lifted first, because it would otherwise stay with the stick when it goes to
    // the look pad.
    Input::InjectPointerUp({236, 200});
    Step();

    // On the look pad the pad's own scale applies, not the raw mouse's 0.1 per pixel.
    Input::InjectPointerDown({900, 300});
    Step();
    Input::InjectPointerMove({972, 300});
    Step();
    // 72 px on the pad read 1; the raw mouse scale would give 7.2.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.f, 1e-4f);
}

// The same 36 px drag that pushes the stick to 0.5 with useMouse on leaves it at 0 here and reads
// as 36 * 0.1 = 3.6 on the view axis.
TEST_F(TouchRigTest, WithUseMouseOffTheMouseIsLeftToTheDesktopMapping) {
    rig_->useMouse = false;
    Input::InjectPointerDown({200, 200});
    Step();
    Input::InjectPointerMove({236, 200});
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.6f);
}

// The screen size changes under a living rig and no frame is run, so Widgets must lay out from the
// current size at the time of the call. At 2560 x 1440 the unit is 1440: the button is 0.2 * 1440
// = 288 wide and its x is 2560 - 72 - 288 = 2200. In portrait the unit is the width of 720, so x
// is 720 - 36 - 144 = 540.
TEST_F(TouchRigTest, WidgetsAreLaidOutForThumbsOnAnyScreen) {
    const struct {
        int w, h;
        ScreenRect fire;
    } cases[] = {
        {1280, 720, {1100, 36, 144, 144}},
        {2560, 1440, {2200, 72, 288, 288}},
        {720, 1280, {540, 36, 144, 144}},  // portrait: same size, same corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        const auto widgets = rig_->Widgets();
        // The stick, the look pad and the five buttons.
        ASSERT_EQ(widgets.size(), 7u);
        for (const auto& wd : widgets) {
            if (wd.control == fire_) {
                EXPECT_NEAR(wd.rect.x, c.fire.x, 1e-3f);
                EXPECT_NEAR(wd.rect.y, c.fire.y, 1e-3f);
                EXPECT_NEAR(wd.rect.width, c.fire.width, 1e-3f);
                EXPECT_NEAR(wd.rect.height, c.fire.height, 1e-3f);
                // The fixture sets no label, yet the widget has a name to draw.
                EXPECT_EQ(wd.label, "Fire1");
            }
            if (wd.control == look_) {
                EXPECT_EQ(wd.kind, kits::TouchWidget::Kind::LookPad);
                // The pad's area is a share of the real width and height, not of the short side:
                // half of 2560 is 1280.
                EXPECT_FLOAT_EQ(wd.rect.x, c.w / 2.f);
                EXPECT_FLOAT_EQ(wd.rect.width, c.w / 2.f);
                EXPECT_FLOAT_EQ(wd.rect.height, static_cast<float>(c.h));
            }
        }
    }
}

TEST_F(TouchRigTest, WidgetsShowThePressedStateAndTheKnob) {
    Finger(0, TouchAction::Down, {150, 150});
    Finger(1, TouchAction::Down, CenterOf(fire_));
    Step();
    // 36 px below the landing point. The widget reports the knob in pixels, so the offset is (0,
    // -36) with a radius of 72, and the centre is where the thumb landed.
    Finger(0, TouchAction::Move, {150, 114});
    Step();
    for (const auto& w : rig_->Widgets()) {
        if (w.control == stick_) {
            EXPECT_EQ(w.kind, kits::TouchWidget::Kind::Joystick);
            EXPECT_TRUE(w.pressed);
            EXPECT_EQ(w.stickCenter, Vector2(150, 150));
            EXPECT_EQ(w.stickOffset, Vector2(0, -36));
            EXPECT_FLOAT_EQ(w.stickRadius, 72.f);
        } else {
            // Fire1 alone may look pressed besides the stick. The look pad under it must stay
            // unpressed.
            EXPECT_EQ(w.pressed, w.control == fire_);
        }
    }
}

TEST_F(TouchRigTest, DisablingTheRigLetsGoOfEverything) {
    Finger(0, TouchAction::Down, {200, 200});
    Finger(1, TouchAction::Down, CenterOf(fire_));
    Step();
    Finger(0, TouchAction::Move, {272, 200});
    Step();
    // Without a held button the release checked below would prove nothing.
    ASSERT_TRUE(Input::GetButton("Fire1"));
    rig_->SetEnabled(false);
    // Disabling must show up as a proper release, with an Up edge in the next frame, so game code
    // waiting for it is not left with a stuck button.
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    // Back on: the fingers still down were never given to it again.
    rig_->SetEnabled(true);
    Step(2);
    EXPECT_FALSE(Input::GetButton("Fire1"));
}

// Disabling one control releases it in the same way, and its place then falls through to whatever
// lies beneath.
TEST_F(TouchRigTest, ADisabledControlLetsGoAndTakesNoFinger) {
    Finger(0, TouchAction::Down, CenterOf(fire_));
    Step();
    fire_->SetEnabled(false);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    // The old finger is lifted first, so that just finger 1 is down for the second half. The
    // position does not matter for this lift.
    Finger(0, TouchAction::Up, {});
    Finger(1, TouchAction::Down, {1172, 108});  // where the button was: the look pad now
    Step();
    Finger(1, TouchAction::Move, {1244, 108});
    Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    // The drag of 72 px reached the look pad: 72 / 720 * 10 = 1.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.f, 1e-4f);
}

// Only the button field changes, so the message names the object, still 'Fire1', as well as the
// unknown 'Hyper'. The log is captured from before the press, and no key may come out of it.
TEST_F(TouchRigTest, AButtonNamingNothingSaysSo) {
    engine::LogCapture log;
    fire_->button = "Hyper";
    Finger(0, TouchAction::Down, CenterOf(fire_));
    Step(3);
    EXPECT_TRUE(log.contains("TouchButton 'Fire1': 'Hyper' is neither a button nor a key"));
    EXPECT_FALSE(Input::anyKey());
}

// No input system is installed here. The frames must run without one, and the layout still lists
// the single button.
TEST(TouchRigWithoutInput, IsHarmless) {
    engine::Engine engine;
    auto* rig = engine.CreateGameObject("TouchRig")->AddComponent<TouchRig>();
    engine.CreateGameObject("Fire", &rig->transform())->AddComponent<TouchButton>();
    engine.RunFrames(3, 1.0 / 60);
    EXPECT_EQ(rig->Widgets().size(), 1u);
}

// The rig lives through a frame with no input system before one is installed. The frame after that
// gives it the chance to join, and only then does the finger go down. The button sits at the
// bottom left, so a touch at (10, 10) lands on it without fixing the screen size.
TEST(TouchRigLateInput, JoinsAnInputSystemInstalledAfterIt) {
    engine::Engine engine;
    auto* rig = engine.CreateGameObject("TouchRig")->AddComponent<TouchRig>();
    auto* b = engine.CreateGameObject("Jump", &rig->transform())->AddComponent<TouchButton>();
    b->button = "Jump";
    b->rect.anchorMin = b->rect.anchorMax = {0, 0};
    b->rect.pivot = {0, 0};
    engine.RunFrames(1, 1.0 / 60);
    engine::InstallInput(engine);
    engine.RunFrames(1, 1.0 / 60);
    Input::InjectTouch(0, TouchAction::Down, {10, 10});
    engine.RunFrames(1, 1.0 / 60);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
}

}  // namespace

// Device events fed by the window layer, read back through the named axes and buttons.
#include <cmath>

#include "InputFixture.hpp"

namespace inputtest {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

// Motion within a frame adds up, while position takes the last event: 12 + 8 = 20 pixels gives
// 2.0, and -4 + 0 gives 0.4 once the sign is turned.
TEST_F(InputTest, MouseMotionIsMouseXAndYForThatFrameOnly) {
    Feed(engine::MouseMoveEvent{100, 100, 12, -4});
    Feed(engine::MouseMoveEvent{108, 96, 8, 0});
    Step();
    // 0.1 per pixel; window motion is y down, "Mouse Y" is up positive.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), 0.4f);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 108.f);
    // Events count y from the top of a window 600 high, but mousePosition counts from the bottom,
    // so 96 reads as 504.
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 600.f - 96.f);
    // A frame without events must read zero motion; if the sums were not cleared, the view would
    // keep turning after the mouse stopped.
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);
}

struct KeyAxisCase {
    KeyCode key;
    const char* axis;
    float sign;
};

class KeyAxis : public InputTest, public ::testing::WithParamInterface<KeyAxisCase> {};

// Follows one key through press, full deflection, release and rest. The raw axis takes its end
// value in the first frame, while the smoothed one moves by 3 / 60 = 0.05 per frame in both
// directions.
TEST_P(KeyAxis, RawJumpsWhileSmoothedEasesInAndOut) {
    const auto c = GetParam();
    Key(c.key, true);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.axis), c.sign);
    // Sensitivity 3 per second: a twentieth of the way per frame at 60 frames a second.
    EXPECT_NEAR(Input::GetAxis(c.axis), c.sign * 0.05f, 1e-4f);
    // After the first 0.05, another 19 frames reach the end. The remaining frames show that the
    // value stops at exactly 1 or -1 instead of running past it.
    Step(30);
    EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.sign);
    Key(c.key, false);
    Step();
    EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.f);
    // Release starts from full deflection and takes off one step: 1 - 0.05 = 0.95.
    EXPECT_NEAR(Input::GetAxis(c.axis), c.sign * 0.95f, 1e-4f);
    Step(30);
    EXPECT_EQ(Input::GetAxis(c.axis), 0.f);
}

INSTANTIATE_TEST_SUITE_P(WasdAndArrows, KeyAxis,
                         ::testing::Values(KeyAxisCase{KeyCode::D, "Horizontal", 1.f},
                                           KeyAxisCase{KeyCode::A, "Horizontal", -1.f},
                                           KeyAxisCase{KeyCode::W, "Vertical", 1.f},
                                           KeyAxisCase{KeyCode::S, "Vertical", -1.f},
                                           KeyAxisCase{KeyCode::RightArrow, "Horizontal", 1.f},
                                           KeyAxisCase{KeyCode::DownArrow, "Vertical", -1.f}));

// With D fully eased in, the axis stands at 1. When A takes over, it drops to 0 and takes its
// first step the other way in the same frame, giving -0.05. Without the snap it would still read
// 0.95, and the player would go on moving right.
TEST_F(InputTest, ReversingTheKeysSnapsThroughZero) {
    Key(KeyCode::D, true);
    Step(60);
    Key(KeyCode::D, false);
    Key(KeyCode::A, true);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
}

// The axis is first read after ten frames and must already show 10 * 0.05 = 0.5. Easing therefore
// belongs to the frame step, not to GetAxis; otherwise the result would depend on how often game
// code asks.
TEST_F(InputTest, KeysEaseEvenInFramesNobodyReads) {
    Key(KeyCode::W, true);
    Step(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4f);
}

// Button events carry a position too, so y = 20 from the top reads as 580 without a separate move
// event. In the second frame one button goes up as the other goes down, and each edge must be
// reported on its own.
TEST_F(InputTest, MouseButtonsAreFire1AndFire2AtTheirPosition) {
    Feed(engine::MouseButtonEvent{0, true, 10, 20});
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 580.f);
    Feed(engine::MouseButtonEvent{1, true, 10, 20});
    Feed(engine::MouseButtonEvent{0, false, 10, 20});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetButtonDown("Fire2"));
    EXPECT_TRUE(Input::GetMouseButton(1));
}

// Both events arrive before the first step. The press is shown in that frame and the release held
// over to the next, so the down and up edges fall in separate frames. Applying both at once would
// leave the button unpressed and lose the click.
TEST_F(InputTest, AClickWithinOneFrameIsStillSeen) {
    Feed(engine::MouseButtonEvent{0, true, 5, 5});
    Feed(engine::MouseButtonEvent{0, false, 5, 5});
    Key(KeyCode::R, true);
    Key(KeyCode::R, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::R));
}

// Two notches in one frame add up to -2, and the axis scales that by 0.1 to -0.2. Like mouse
// motion, it is back to zero in the next frame.
TEST_F(InputTest, WheelIsScrollDeltaAndScrollWheelAxis) {
    Feed(engine::WheelEvent{0, -1});
    Feed(engine::WheelEvent{0, -1});
    Step();
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, -2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), -0.2f);
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
}

TEST_F(InputTest, KeyboardButtonsAndRepeats) {
    Key(KeyCode::Space, true);
    Key(KeyCode::Escape, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    EXPECT_TRUE(Input::anyKeyDown());
    // The last field marks the event as an auto-repeat: the key stays held, but no second down
    // edge is raised.
    Feed(engine::KeyEvent{KeyCode::Space, true, true});
    Step();
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump")) << "auto-repeat is not a new press";
}

// A key released while the window is out of focus may never be reported here, so losing focus
// releases keys and mouse buttons itself. They go through a normal up edge, which lets code
// waiting for the release still run.
TEST_F(InputTest, LosingFocusLetsGoOfHeldKeys) {
    Key(KeyCode::W, true);
    Feed(engine::MouseButtonEvent{0, true, 0, 0});
    Step();
    Feed(engine::FocusEvent{false});
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::anyKey());
}

// The stick's Y is turned over, so -1 reads as +1 on "Vertical". A trigger at 0.9 counts as a
// pressed button, and X on the pad reads as the R key.
TEST_F(InputTest, GamepadMovesLooksFiresAndJumps) {
    Feed(engine::GamepadAxisEvent{GamepadAxis::LeftX, 1.f});
    Feed(engine::GamepadAxisEvent{GamepadAxis::LeftY, -1.f});  // pushed away: forward
    Feed(engine::GamepadAxisEvent{GamepadAxis::RightX, 1.f});
    Feed(engine::GamepadAxisEvent{GamepadAxis::TriggerRight, 0.9f});
    Feed(engine::GamepadButtonEvent{GamepadButton::A, true});
    Feed(engine::GamepadButtonEvent{GamepadButton::X, true});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.f) << "sticks are not eased";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.f);
    // The right stick turns at 10 units a second, like a mouse moving steadily.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 10.f / 60.f, 1e-4f);
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire2"));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R)) << "X reloads";
}

// The stick is rescaled so that movement starts from 0 at the edge of the dead zone. With a zone
// of 0.19, -0.595 gives (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5, with the sign kept.
// Without rescaling, the axis would jump as the stick left the zone.
TEST_F(InputTest, StickDeadZoneReadsRestAndRescalesBeyondIt) {
    Feed(engine::GamepadAxisEvent{GamepadAxis::LeftX, 0.15f});
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
    Feed(engine::GamepadAxisEvent{GamepadAxis::LeftX, -0.595f});
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-3f);
}

// No release events come from a pad that is gone, so disconnecting must let go of the trigger and
// the shoulder button, each with an up edge. Otherwise both would stay held.
TEST_F(InputTest, RemovingTheGamepadReturnsItToRest) {
    Feed(engine::GamepadAxisEvent{GamepadAxis::TriggerLeft, 1.f});
    Feed(engine::GamepadButtonEvent{GamepadButton::LeftShoulder, true});
    Step();
    EXPECT_TRUE(Input::GetButton("Fire2"));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    Feed(engine::GamepadConnectionEvent{false});
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire2"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
}

// Injected positions already count y from the bottom, so 100 reads back as 100 and is not flipped
// like a device event. The drag moves 30 right and 10 down, giving 3 and -1 at 0.1 per pixel.
TEST_F(InputTest, InjectedPointerIsTheMouseAndItsDragIsMouseMotion) {
    Input::InjectPointerDown({100, 100});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f) << "putting the pointer down is no motion";
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 100.f);
    Input::InjectPointerMove({130, 90});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    Input::InjectPointerUp({130, 90});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 130.f);
}

TEST_F(InputTest, EditedBindingsApply) {
    auto* sys = engine_.GetSystem<engine::InputSystem>();
    // The binding is added while the engine is running and before the next step, which must pick
    // it up without a restart or reload.
    sys->bindings().buttons.push_back({"Reload", {KeyCode::R}, {}});
    Key(KeyCode::R, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Reload"));
}

}  // namespace
}  // namespace inputtest

// Touches from the device: phases frame by frame, screen points, small finger numbers.
#include "InputFixture.hpp"
#include "engine/core/Log.hpp"

namespace inputtest {
namespace {

using engine::Input;
using engine::TouchAction;
using engine::TouchEvent;
using engine::TouchPhase;

// Events of one step are folded into a single touch state per finger, and the device's number 9001
// becomes finger 0.
TEST_F(InputTest, ATouchGoesThroughItsPhases) {
    Feed(TouchEvent{9001, TouchAction::Down, 50, 100});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // Device y runs down from the top and screen y runs up from the bottom: 600 - 100 = 500.
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(50, 500));
    Feed(TouchEvent{9001, TouchAction::Move, 60, 90});
    // Both moves fall in one frame and add up: x goes 50 to 70 and device y 100 to 80, which is 20
    // upwards, so the delta is (20, 20).
    Feed(TouchEvent{9001, TouchAction::Move, 70, 80});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vector2(20, 20));
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vector2(0, 0));
    Feed(TouchEvent{9001, TouchAction::Up, 70, 80});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays readable for one frame, then is dropped.
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The Up is held back a frame, so code polling once per frame sees both phases of a quick tap.
TEST_F(InputTest, ATapWithinOneFrameBeginsThenEnds) {
    Feed(TouchEvent{1, TouchAction::Down, 10, 10});
    Feed(TouchEvent{1, TouchAction::Up, 10, 10});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, FingersGetTheLowestFreeNumber) {
    Feed(TouchEvent{111, TouchAction::Down, 0, 0});
    Feed(TouchEvent{222, TouchAction::Down, 0, 0});
    Step();
    Feed(TouchEvent{111, TouchAction::Cancel, 0, 0});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // The canceled touch is still listed in the step before; this one removes it and frees number
    // 0 for the next finger.
    Step();
    Feed(TouchEvent{333, TouchAction::Down, 0, 0});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // The new touch goes to the end of the list although it reuses number 0, so an index into
    // GetTouch is not a finger number.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

// Injected points are already in screen coordinates, so y stays 100 instead of being flipped to
// 500 as a device touch would be.
TEST_F(InputTest, InjectedTouchesAreTouchesAtScreenPoints) {
    Input::InjectTouch(0, TouchAction::Down, {700, 100});
    Input::InjectTouch(1, TouchAction::Down, {100, 100});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(700, 100));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "touches do not press the mouse";
}

// Holds one finger the way an on-screen control does.
class Claimer : public engine::InputProvider {
  public:
    // Negative means no finger is claimed.
    int finger = -1;
    void WriteVirtualInput(engine::InputLayer& layer) override {
        if (finger >= 0) layer.claimedTouches.push_back(finger);
    }
};

TEST_F(InputTest, TheOldestFreeFingerMovesThePointerAxesWithoutClicking) {
    Claimer claimer;
    engine_.GetSystem<engine::InputSystem>()->AddProvider(&claimer);
    Feed(TouchEvent{1, TouchAction::Down, 100, 100});
    Feed(TouchEvent{2, TouchAction::Down, 500, 100});
    Step();
    Feed(TouchEvent{1, TouchAction::Move, 110, 100});
    Feed(TouchEvent{2, TouchAction::Move, 540, 100});
    Step();
    // The first finger moved 10 pixels, giving 1; the second finger's 40 would have given 4.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.f) << "the first finger, 0.1 per pixel";
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetButton("Fire1"));
    claimer.finger = 0;  // a control holds the first finger: the second one moves them
    // The claimed finger's 10 pixels no longer count. The second goes from 540 to 560 and from
    // device y 100 up to 80, so both axes read 20 x 0.1 = 2.
    Feed(TouchEvent{1, TouchAction::Move, 120, 100});
    Feed(TouchEvent{2, TouchAction::Move, 560, 80});
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.f);
    engine_.GetSystem<engine::InputSystem>()->bindings().touchMovesPointerAxes = false;
    Feed(TouchEvent{2, TouchAction::Move, 600, 80});
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    // The claimer is a local that dies before the fixture's engine, so its pointer must be
    // withdrawn first.
    engine_.GetSystem<engine::InputSystem>()->RemoveProvider(&claimer);
}

TEST_F(InputTest, AMissingTouchIsReportedNotACrash) {
    engine::LogCapture log;
    Step();
    const engine::Touch t = Input::GetTouch(3);
    // Finger 0 is also a valid number, so the returned touch alone cannot reveal a bad index;
    // touchCount can.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.contains("GetTouch: index 3 is out of range"));
}

}  // namespace
}  // namespace inputtest

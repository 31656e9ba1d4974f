// The default layout: every name the game reads has a control, and the controls fit any
// landscape screen without overlapping.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "kits/touch/DefaultTouchRig.hpp"
#include "kits/touch/TouchButton.hpp"
#include "kits/touch/TouchRig.hpp"

namespace {

using engine::Input;
using kits::ScreenRect;
using kits::TouchWidget;

// The comparisons are strict, so rectangles that merely share an edge do not overlap: {0, 0, 10,
// 10} and {10, 0, 10, 10} fail at 10 < 10.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class DefaultTouchRig : public ::testing::TestWithParam<std::pair<int, int>> {
  protected:
    // Screen is static and outlives the test, so its size is saved first and put back in the
    // destructor. The size and the input system are in place before the rig is created.
    DefaultTouchRig() {
        savedW_ = engine::Screen::width;
        savedH_ = engine::Screen::height;
        engine::Screen::width = GetParam().first;
        engine::Screen::height = GetParam().second;
        engine::InstallInput(engine_);
        rig_ = kits::CreateDefaultTouchRig(engine_)->GetComponent<kits::TouchRig>();
    }
    ~DefaultTouchRig() override {
        engine::Screen::width = savedW_;
        engine::Screen::height = savedH_;
    }
    engine::Engine engine_;
    kits::TouchRig* rig_ = nullptr;

  private:
    int savedW_ = 0, savedH_ = 0;
};

TEST_P(DefaultTouchRig, ControlsFitTheScreenWithoutOverlapping) {
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    const auto widgets = rig_->Widgets();
    for (const TouchWidget& a : widgets) {
        SCOPED_TRACE(a.control->gameObject().name);
        EXPECT_GE(a.rect.x, 0.f);
        EXPECT_GE(a.rect.y, 0.f);
        EXPECT_LE(a.rect.x + a.rect.width, w + 0.01f);
        EXPECT_LE(a.rect.y + a.rect.height, h + 0.01f);
        EXPECT_GT(a.rect.width, 0.f);
        // Skipping here, after the bounds checks, still holds the look pad to the screen edges.
        if (a.kind == TouchWidget::Kind::LookPad) continue;  // buttons sit on top of it
        for (const TouchWidget& b : widgets) {
            if (&a == &b || b.kind == TouchWidget::Kind::LookPad) continue;
            EXPECT_FALSE(Overlap(a.rect, b.rect)) << "overlaps " << b.control->gameObject().name;
        }
    }
}

TEST_P(DefaultTouchRig, EveryNameTheGameReadsHasAControlThatWorks) {
    std::set<std::string> names;
    for (auto* b : rig_->gameObject().GetComponentsInChildren<kits::TouchButton>()) {
        SCOPED_TRACE(b->button);
        names.insert(b->button);
        ScreenRect r;
        for (const auto& wd : rig_->Widgets())
            if (wd.control == b) r = wd.rect;
        // One frame after the touch the press must read as new. The finger is then lifted and two
        // frames run, so that finger 0 is free again before it goes down on the next button.
        Input::InjectTouch(0, engine::TouchAction::Down, r.center());
        engine_.Frame(1.0 / 60);
        const auto key = engine::KeyCodeFromName(b->button);
        // A name is read the way its kind demands: a defined button through GetButtonDown,
        // otherwise a key through KeyCodeFromName. A name that is neither gives no key, and the
        // check fails.
        EXPECT_TRUE(Input::IsButtonDefined(b->button) ? Input::GetButtonDown(b->button)
                                                      : key && Input::GetKeyDown(*key));
        Input::InjectTouch(0, engine::TouchAction::Up, r.center());
        engine_.RunFrames(2, 1.0 / 60);
    }
    // Comparing whole sets catches a missing name as well as an extra one. Two buttons with the
    // same name would count once.
    const std::set<std::string> read = {"Fire1", "Fire2", "Jump", "LeftShift", "R",
                                        "Q",     "Z",     "X",    "C",         "V"};
    EXPECT_EQ(names, read);

    // Stick and look pad are tried together, one finger on each side. On a 1280 wide screen the
    // second lands at x = 896 and moves to 916. The touches get their own frame before the moves,
    // and just the sign is checked because the scale differs per screen.
    Input::InjectTouch(0, engine::TouchAction::Down, {100, 100});
    Input::InjectTouch(1, engine::TouchAction::Down,
                       {static_cast<float>(engine::Screen::width) * 0.7f, 300});
    engine_.Frame(1.0 / 60);
    Input::InjectTouch(0, engine::TouchAction::Move, {150, 100});
    Input::InjectTouch(1, engine::TouchAction::Move,
                       {static_cast<float>(engine::Screen::width) * 0.7f + 20, 300});
    engine_.Frame(1.0 / 60);
    EXPECT_GT(Input::GetAxis("Horizontal"), 0.f);
    EXPECT_GT(Input::GetAxis("Mouse X"), 0.f);
}

// The aspect ratios run from 4:3 (1024 x 768) through 16:9 to 20:9 (2400 x 1080).
INSTANTIATE_TEST_SUITE_P(LandscapeScreens, DefaultTouchRig,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 1080},
                                           std::pair{2400, 1080}, std::pair{1024, 768}));

}  // namespace

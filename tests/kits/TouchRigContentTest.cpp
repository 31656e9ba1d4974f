// A rig written as content: every control's designer fields load from JSON, and the loaded
// rig plays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputSystem.hpp"
#include "kits/touch/TouchButton.hpp"
#include "kits/touch/TouchJoystick.hpp"
#include "kits/touch/TouchLookPad.hpp"
#include "kits/touch/TouchRig.hpp"

namespace {

using engine::Input;
using engine::TouchAction;

const char* kRig = R"([{
  "name": "TouchRig",
  "components": [{"type": "TouchRig", "useMouse": false}],
  "children": [
    {"name": "Stick", "components": [{"type": "TouchJoystick", "floating": false, "radius": 0.2,
      "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "size": [0.5, 0.5]}}]},
    {"name": "Look", "components": [{"type": "TouchLookPad", "sensitivity": 20, "invertY": true}]},
    {"name": "Breath", "components": [{"type": "TouchButton", "button": "LeftShift",
      "label": "Breath", "toggle": true, "visible": false,
      "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
               "position": [-0.1, -0.1], "size": [0.25, 0.15]}}]}
  ]
}])";

class TouchRigContent : public ::testing::Test {
  protected:
    // A fixed 1280 x 720 lets the tests state expected positions in pixels. The old static size is
    // restored in the destructor.
    TouchRigContent() {
        savedW_ = engine::Screen::width;
        savedH_ = engine::Screen::height;
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        engine::InstallInput(engine_);
    }
    ~TouchRigContent() override {
        engine::Screen::width = savedW_;
        engine::Screen::height = savedH_;
    }
    // Builds the objects from JSON and attaches them to the active scene. A ContentError thrown
    // while building passes straight to the caller, before anything is attached.
    std::vector<engine::GameObject*> Load(const char* text) {
        engine::ObjectBuilder builder("rig.json", ".");
        auto roots = builder.Build(nlohmann::json::parse(text));
        engine_.AttachRoots(roots, engine_.activeScene());
        return roots;
    }
    void Step() { engine_.Frame(1.0 / 60); }
    engine::Engine engine_;

  private:
    int savedW_ = 0, savedH_ = 0;
};

TEST_F(TouchRigContent, LoadsEveryFieldAndPlays) {
    auto roots = Load(kRig);
    // Fatal on purpose: roots[0] is indexed on the next line.
    ASSERT_EQ(roots.size(), 1u);
    auto* rig = roots[0]->GetComponent<kits::TouchRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(rig->useMouse);
    auto* breath = engine::GameObject::Find("TouchRig/Breath")->GetComponent<kits::TouchButton>();
    EXPECT_EQ(breath->label, "Breath");
    EXPECT_FALSE(breath->visible);
    EXPECT_TRUE(breath->toggle);
    // The rect hangs from the top right corner: -0.1 is 72 px inwards, and the size is 0.25 * 720
    // = 180 by 0.15 * 720 = 108. That gives x = 1028 and y = 540.
    const kits::ScreenRect r = breath->rect.Resolve(1280, 720);
    EXPECT_NEAR(r.x, 1280 - 72 - 180, 1e-3f);
    EXPECT_NEAR(r.y, 720 - 72 - 108, 1e-3f);

    // A fixed stick of reach 144 px centred in its 360 px square.
    Input::InjectTouch(0, TouchAction::Down, {180 + 72, 180});
    // A look finger: twice the default sensitivity, and upside down.
    Input::InjectTouch(1, TouchAction::Down, {900, 400});
    // The button is invisible, yet it must still take a finger at its centre.
    Input::InjectTouch(2, TouchAction::Down, r.center());
    Step();
    Input::InjectTouch(1, TouchAction::Move, {900, 436});
    Step();
    // The stick finger is 72 px right of the centre at (180, 180), half the reach of 144. The look
    // finger rose 36 px: 36 / 720 * 20 = 1, which invertY turns into -1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.f, 1e-4f);
    EXPECT_TRUE(Input::GetKey(engine::KeyCode::LeftShift));
}

TEST_F(TouchRigContent, AMisspelledFieldIsOneClearError) {
    // The misspelling is the point of the test and must stay; the error has to name the field
    // exactly as written.
    const char* bad = R"([{"name": "TouchRig", "components": [{"type": "TouchLookPad",
                          "sensitivty": 20}]}])";
    try {
        Load(bad);
        // FAIL returns from the test, so loading without an error cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("sensitivty"), std::string::npos) << e.what();
    }
}

}  // namespace

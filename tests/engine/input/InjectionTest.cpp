// Injected axes, buttons and keys (tests and the autoplay driver) read back by name for exactly
// the frames they are held.
#include <string>
#include <vector>

#include "InputFixture.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflect.hpp"

namespace inputtest {
namespace {

using engine::Input;
using engine::KeyCode;

// One frame's answers for one control. The down and up edges are true in a single frame each, so
// they have to be sampled after every step.
struct Held {
    bool held, down, up;
};

// Reads a control as game code does: by button name, or by key.
struct Control {
    // Used for the injection in both cases, since InjectButton accepts key names as well as button
    // names. The key field is read only when isButton is false, which is why the button rows leave
    // it at None.
    const char* name;
    bool isButton;
    KeyCode key;
    Held Read() const {
        if (isButton)
            return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)};
        return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
    }
};

class InjectedControl : public InputTest, public ::testing::WithParamInterface<Control> {};

// Records five frames: three with the control held and two after its release. The expected tables
// below are indexed by the same frame number.
TEST_P(InjectedControl, IsHeldForExactlyTheInjectedFramesWithOneDownAndOneUp) {
    const Control c = GetParam();
    Step(2);
    // The return value tells whether the name was recognised. Stopping here keeps a misspelt name
    // from showing up as a row of wrong frames.
    ASSERT_TRUE(Input::InjectButton(c.name, true));
    std::vector<Held> seen;
    for (int f = 0; f < 3; ++f) {
        Step();
        seen.push_back(c.Read());
    }
    Input::InjectButton(c.name, false);
    Step();
    seen.push_back(c.Read());
    Step();
    seen.push_back(c.Read());

    // Frames 0 to 2 are held, with the down edge in frame 0 alone. Frame 3 is the first after the
    // release, so it is no longer held and carries the up edge; frame 4 is idle.
    const bool held[] = {true, true, true, false, false};
    const bool down[] = {true, false, false, false, false};
    const bool up[] = {false, false, false, true, false};
    for (size_t f = 0; f < seen.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(seen[f].held, held[f]);
        EXPECT_EQ(seen[f].down, down[f]);
        EXPECT_EQ(seen[f].up, up[f]);
    }
}

INSTANTIATE_TEST_SUITE_P(ButtonsAndKeys, InjectedControl,
                         ::testing::Values(Control{"Fire1", true, KeyCode::None},
                                           Control{"Fire2", true, KeyCode::None},
                                           Control{"Jump", true, KeyCode::None},
                                           Control{"R", false, KeyCode::R},
                                           Control{"LeftShift", false, KeyCode::LeftShift},
                                           Control{"Space", false, KeyCode::Space}));

// Injection follows the same rule as a quick device click: the press gets a whole frame and the
// release waits for the next one. A driver that presses and releases in one go is therefore still
// noticed by game code.
TEST_F(InputTest, PressAndReleaseBeforeOneFrameIsHeldForThatFrameOnly) {
    Input::InjectButton("Fire1", true);
    Input::InjectButton("Fire1", false);
    Step();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(InputTest, InjectedSpaceAlsoHoldsJump) {
    // A key stands in for the named buttons bound to it, from any source.
    Input::InjectKey(KeyCode::Space, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetKey("space"));
}

// An injected value replaces the usual scaling and easing: 0.75 comes back as 0.75 from both
// getters, and "Horizontal" is at -1 in the first frame. It lasts over the steps, unlike real
// mouse motion, which is gone after one.
TEST_F(InputTest, InjectedAxisIsHeldUntilClearedAndReadsExactly) {
    Input::InjectAxis("Mouse X", 0.75f);
    Input::InjectAxis("Horizontal", -1.f);
    for (int f = 0; f < 4; ++f) {
        Step();
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.75f);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 0.75f);
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.f);
    }
    Input::ClearAxis("Mouse X");
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    // Clearing works by name, so the other injected axis keeps its value.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.f);
}

TEST_F(InputTest, InjectionsTakeEffectFromTheNextFrame) {
    Step();
    Input::InjectButton("Fire2", true);
    Input::InjectAxis("Vertical", 1.f);
    // Reads before the step still show the old state, so code running within one frame cannot see
    // a control change halfway through.
    EXPECT_FALSE(Input::GetButton("Fire2"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    Step();
    EXPECT_TRUE(Input::GetButton("Fire2"));
}

// A key is down while at least one source holds it. Letting go of the injected one changes nothing
// as long as the device still holds it, and the up edge comes only when the last source lets go.
TEST_F(InputTest, InjectedAndDeviceStateCombine) {
    Key(KeyCode::LeftShift, true);
    Input::InjectKey(KeyCode::LeftShift, true);
    Step();
    Input::InjectKey(KeyCode::LeftShift, false);
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift)) << "the real key still holds it";
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::LeftShift));
    Key(KeyCode::LeftShift, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
}

// Buttons and keys leave through a normal up edge, while the axis simply falls back to its device
// value, here 0.
TEST_F(InputTest, ClearInjectedLetsGoOfEverythingInjected) {
    Input::InjectButton("Fire1", true);
    Input::InjectKey(KeyCode::Q, true);
    Input::InjectAxis("Mouse Y", 2.f);
    Step();
    Input::ClearInjected();
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.f);
}

TEST_F(InputTest, UnknownNamesReadIdleAndAreReportedOnce) {
    // Has to exist before the first lookup, because each unknown name is reported once and a later
    // capture would miss the line.
    engine::LogCapture log;
    Step();
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0.f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_FALSE(Input::InjectButton("NoSuchThing", true));
    EXPECT_FALSE(Input::GetKey("Hyper"));
    // The second lookup goes through a different getter but must not log again: the report is kept
    // per key name, not per function.
    EXPECT_FALSE(Input::GetKeyDown("Hyper"));
    EXPECT_TRUE(log.contains("Input axis 'Mouse Z' is not set up"));
    EXPECT_TRUE(log.contains("Input button 'Fire9' is not set up"));
    EXPECT_TRUE(log.contains("'NoSuchThing' is neither a button nor a key"));
    EXPECT_TRUE(log.contains("unknown key 'Hyper'"));
    int zLines = 0, hyperLines = 0;
    for (const auto& l : log.lines()) {
        // The comparison adds 1 for each line that mentions the name, so a repeated report would
        // show as 2.
        zLines += l.find("Mouse Z") != std::string::npos;
        hyperLines += l.find("Hyper") != std::string::npos;
    }
    EXPECT_EQ(zLines, 1);
    EXPECT_EQ(hyperLines, 1);
}

// Counts the Updates that saw "Fire1" pressed, as game code would.
class FireCounter : public engine::Behaviour {
  public:
    // Totals over the component's Updates. Each getter returns a bool, which adds 0 or 1 per
    // frame.
    int downs = 0, helds = 0, ups = 0;
    void Update() override {
        downs += Input::GetButtonDown("Fire1");
        helds += Input::GetButton("Fire1");
        ups += Input::GetButtonUp("Fire1");
    }
};

// Five frames with the button held give one down and five helds. The release falls in the first of
// the three later frames and gives one up; the other two add nothing.
TEST_F(InputTest, GameCodeSeesOnePressPerInjectedPress) {
    auto* counter = engine_.CreateGameObject("Gun")->AddComponent<FireCounter>();
    Step();
    Input::InjectButton("Fire1", true);
    Step(5);
    Input::InjectButton("Fire1", false);
    Step(3);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->helds, 5);
    EXPECT_EQ(counter->ups, 1);
}

// Uses a bare engine instead of the fixture, and no input system is added to it. The static Input
// calls must then do nothing or return idle values, even across running frames.
TEST(InputWithoutSystem, ReadsIdleAndIgnoresInjections) {
    engine::Engine engine;
    engine::LogCapture log;
    Input::InjectButton("Fire1", true);
    engine.RunFrames(2, 1.0 / 60);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
}  // namespace inputtest

// Stands outside the namespaces, so both names are written in full. FireCounter is in an unnamed
// namespace and can be named only from this source file, so the registration has to stay here with
// it.
LONGSHOT_COMPONENT(inputtest::FireCounter, engine::Behaviour)

// The state-machine animator: triggers, bools, numbers, exit times, cross-fades, content errors.
#include <unistd.h>

#include "AnimationFixture.hpp"

#include <filesystem>
#include <fstream>

#include "engine/animation/Animator.hpp"
#include "engine/core/Log.hpp"

namespace animtest {
namespace {

// Reads a controller from inline JSON through the same field reader that content uses. Bad content
// throws ContentError, and "test.json" is the file name such an error carries.
AnimatorControllerPtr ReadController(const std::string& text) {
    ReadContext ctx("test.json", LONGSHOT_SOURCE_DIR);
    AnimatorControllerPtr c;
    FieldTraits<AnimatorControllerPtr>::read(c, json::parse(text), ctx);
    return c;
}

// Idle (loop) -> Hit on the trigger from anywhere; Hit (1 s, Once) back to Idle at its end;
// Idle <-> Run on the bool; Idle -> Aim when "aim" > 0.5; Idle -> Dead when "lives" == 0.
const char* kDog = R"({
  "parameters": [{"name": "Hit", "type": "Trigger"}, {"name": "Running", "type": "Bool"},
                 {"name": "aim", "type": "Float"}, {"name": "lives", "type": "Int", "default": 3}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Hit", "clip": "Hit"},
             {"name": "Run", "clip": "Run", "speed": 2}, {"name": "Aim"}, {"name": "Dead"}],
  "transitions": [
    {"from": "AnyState", "to": "Hit", "duration": 0,
     "conditions": [{"parameter": "Hit", "mode": "If"}]},
    {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0},
    {"from": "Idle", "to": "Run", "duration": 0,
     "conditions": [{"parameter": "Running", "mode": "If"}]},
    {"from": "Run", "to": "Idle", "duration": 0,
     "conditions": [{"parameter": "Running", "mode": "IfNot"}]},
    {"from": "Idle", "to": "Aim", "duration": 0,
     "conditions": [{"parameter": "aim", "mode": "Greater", "threshold": 0.5}]},
    {"from": "Idle", "to": "Dead", "duration": 0,
     "conditions": [{"parameter": "lives", "mode": "Equals", "threshold": 0}]}]
})";

// Puts an Animator beside the fixture's Animation on the rifle. That clip player has no clips and
// does not start by itself, so unless a test gives it some, the bolt is moved by the Animator
// alone.
class AnimatorTest : public AnimationTest {
  protected:
    AnimatorTest() {
        animator_ = rifle_->AddComponent<Animator>();
        // States refer to clips by name, so these names must match the "clip" entries of kDog. The
        // positions differ (0, a slide from 0 to 1, and 4), so the bolt's x tells which state is
        // giving the pose. Aim and Dead have no clip.
        animator_->clips = {HoldClip("Idle", 0.f), SlideClip("Hit", 1.f, WrapMode::Once),
                            HoldClip("Run", 4.f)};
        animator_->controller = ReadController(kDog);
    }
    std::string state() const { return animator_->GetCurrentStateInfo().name; }
    Animator* animator_ = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    // No frame has run yet: the state and the parameters can already be read right after set-up.
    // Lives starts at its declared default of 3, and Running, which declares none, at false.
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(animator_->GetInteger("lives"), 3);
    EXPECT_FALSE(animator_->GetBool("Running"));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionExactlyOnce) {
    animator_->SetTrigger("Hit");
    int entries = 0;
    std::string last = state();
    // Twelve frames are 3 s. Hit lasts one second, so a trigger left set would have time to send
    // AnyState into Hit again. Counting the changes into Hit, not the frames spent there, shows
    // such a second entry.
    for (int i = 0; i < 12; ++i) {
        Run(1);
        if (state() == "Hit" && last != "Hit") ++entries;
        last = state();
    }
    EXPECT_EQ(entries, 1);  // the trigger was consumed, so AnyState does not fire again
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
    animator_->SetTrigger("Hit");
    // A trigger is only acted on when a frame runs, so it can be taken back any time before that.
    animator_->ResetTrigger("Hit");
    Run(1);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, BoolConditionGoesAndComesBack) {
    animator_->SetBool("Running", true);
    Run(1);
    EXPECT_EQ(state(), "Run");
    Run(2);
    EXPECT_EQ(state(), "Run");  // a bool is not consumed, and holds the state
    EXPECT_FLOAT_EQ(boltX(), 4.f);
    animator_->SetBool("Running", false);
    Run(1);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheSourceStateToPlayThrough) {
    // Play enters the state directly, without a transition or its trigger. Three frames bring Hit
    // to 0.75; the fourth reaches the exit time of 1, and as the duration is 0, Idle is current in
    // that same frame.
    animator_->Play("Hit");
    Run(3);
    EXPECT_EQ(state(), "Hit");
    EXPECT_NEAR(animator_->GetCurrentStateInfo().normalizedTime, 0.75f, 1e-6f);
    EXPECT_NEAR(boltX(), 0.75f, 1e-6f);
    Run(1);
    EXPECT_EQ(state(), "Idle");
}

struct NumberCase {
    const char* what;
    float aim;
    int lives;
    const char* expected;
};

// Each row starts from Idle and runs a single frame, so at most the one transition its numbers
// allow can show.
class NumberConditions : public AnimatorTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberConditions, Compare) {
    const NumberCase c = GetParam();
    animator_->SetFloat("aim", c.aim);
    animator_->SetInteger("lives", c.lives);
    Run(1);
    EXPECT_EQ(state(), c.expected) << c.what;
}

// Greater is strict: 0.5 against a threshold of 0.5 stays in Idle. The float rows keep lives at 3
// and the int rows keep aim at 0, so the other number's transition cannot fire.
INSTANTIATE_TEST_SUITE_P(Table, NumberConditions,
                         ::testing::Values(NumberCase{"float at threshold", 0.5f, 3, "Idle"},
                                           NumberCase{"float above", 0.51f, 3, "Aim"},
                                           NumberCase{"int equal", 0.f, 0, "Dead"},
                                           NumberCase{"int other", 0.f, 1, "Idle"}));

TEST_F(AnimatorTest, StateSpeedAndAnimatorSpeedScaleTime) {
    animator_->SetBool("Running", true);  // or Run goes straight back to Idle
    animator_->Play("Run");
    animator_->speed = 0.5f;
    Run(1);
    // Run's clip is a second long; state speed 2 x animator 0.5 x 0.25 s.
    EXPECT_NEAR(animator_->GetCurrentStateInfo().normalizedTime, 0.25f, 1e-6f);
}

TEST_F(AnimatorTest, CrossFadeBlendsThePoseOverItsDuration) {
    // Without this, Run's own transition would lead back to Idle. The same bool also allows the
    // instant transition from Idle to Run, but that does not cut the running fade short, or the
    // bolt would be at 4 after the first frame.
    animator_->SetBool("Running", true);
    animator_->CrossFade("Run", 0.5f);
    Run(1);
    EXPECT_TRUE(animator_->IsInTransition());
    EXPECT_EQ(animator_->GetNextStateInfo().name, "Run");
    EXPECT_NEAR(boltX(), 2.f, 1e-5f);  // half of Idle (0) and Run (4)
    Run(1);
    EXPECT_FALSE(animator_->IsInTransition());
    EXPECT_EQ(state(), "Run");
    EXPECT_FLOAT_EQ(boltX(), 4.f);
}

TEST_F(AnimatorTest, UnknownParameterIsReportedOnce) {
    LogCapture log;
    // kDog has no parameter "speed". The two calls give one line together, and the trigger call on
    // a bool gives the second. The unknown value is not stored, so reading it back gives 0.
    animator_->SetFloat("speed", 1.f);
    animator_->SetFloat("speed", 2.f);
    animator_->SetTrigger("Running");  // a bool, not a trigger
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_FLOAT_EQ(animator_->GetFloat("speed"), 0.f);
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessKeptState) {
    animator_->SetBool("Running", true);
    Run(1);
    // No frame runs between disabling and enabling, so the reset belongs to the switch itself. It
    // takes the parameters too; otherwise Running would lead straight back to Run.
    animator_->SetEnabled(false);
    animator_->SetEnabled(true);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(animator_->GetBool("Running"));

    // With this set, both the state and the parameters outlast the disabled frame. Running has to
    // survive as well, since Run leaves for Idle as soon as it is false.
    animator_->keepStateOnDisable = true;
    animator_->SetBool("Running", true);
    Run(1);
    animator_->SetEnabled(false);
    Run(1);
    animator_->SetEnabled(true);
    EXPECT_EQ(state(), "Run");
}

TEST_F(AnimatorTest, LoopingStateOffersItsExitTimeOncePerLoop) {
    // No default state is named, so the first one listed serves. The transition needs both its
    // exit time and its condition, which lets the test make the condition true after the exit
    // point has gone by.
    animator_->controller = ReadController(R"({
      "parameters": [{"name": "Go", "type": "Bool"}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Run", "clip": "Run"}],
      "transitions": [{"from": "Idle", "to": "Run", "hasExitTime": true, "exitTime": 0.5,
                       "duration": 0, "conditions": [{"parameter": "Go", "mode": "If"}]}]})");
    Run(3);  // Idle at 0.75: its exit point 0.5 has passed without Go
    animator_->SetBool("Go", true);
    Run(2);
    EXPECT_EQ(state(), "Idle");  // 1.25: not yet at the next loop's 1.5
    Run(1);
    EXPECT_EQ(state(), "Run");
}

TEST_F(AnimatorTest, StatesFindClipsOfTheObjectsClipPlayer) {
    // With no clips of its own, the Animator looks up each state's clip by name in the Animation
    // on the same object. Only Run is there; Idle's missing clip is logged and does not stop the
    // state machine from moving on.
    animator_->clips.clear();
    anim_->clips = {HoldClip("Run", 6.f)};
    animator_->SetBool("Running", true);
    LogCapture log;
    Run(2);
    EXPECT_EQ(state(), "Run");
    EXPECT_FLOAT_EQ(boltX(), 6.f);
    EXPECT_TRUE(log.contains("clip 'Idle', which it does not have"));
}

TEST(AnimatorContent, ControllerFilesAreReadOnceAndShared) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const auto root =
        std::filesystem::temp_directory_path() / ("anim-controllers-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "animators");
    std::ofstream(root / "animators" / "dog.json") << kDog;
    std::ofstream(root / "animators" / "bad.json") << R"({"states": [{"name": "A"}],
        "transitions": [{"from": "B", "to": "A"}]})";
    ReadContext ctx("level.json", root);
    AnimatorControllerPtr a, b;
    FieldTraits<AnimatorControllerPtr>::read(a, json("animators/dog.json"), ctx);
    // A string in place of an object is a path below the context's root. The second read must give
    // the very same pointer, so the controller is shared and a change to it would be seen by all
    // its users.
    FieldTraits<AnimatorControllerPtr>::read(b, json("animators/dog.json"), ctx);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->states.size(), 5u);
    try {
        // The error has to name the controller's own file, not level.json, which only refers to
        // it.
        FieldTraits<AnimatorControllerPtr>::read(a, json("animators/bad.json"), ctx);
        FAIL();
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("animators/bad.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("\"B\" is not a state"), std::string::npos);
    }
    // The cache outlives a single read and its context, so it is emptied before the files behind
    // it are deleted.
    AnimatorController::ClearFileCache();
    std::filesystem::remove_all(root);
}

// A controller that must be refused, and a fragment of the message that tells why.
struct BadController {
    const char* text;
    const char* message;
};

// Reading alone is tested here, so no engine or rifle is set up.
class BadControllers : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllers, FailWithOneLine) {
    try {
        ReadController(GetParam().text);
        // Reached only if the reader did not throw. Without it, a bad controller that was accepted
        // would pass unnoticed.
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos);
    }
}

// Each row breaks one rule: at least one state, a known default state, known transition ends, a
// condition mode that fits its parameter's type, a declared parameter, a clip given as a string,
// and a known type name. The other parts of a row are kept valid, so that the expected message is
// the one reported.
INSTANTIATE_TEST_SUITE_P(
    Table, BadControllers,
    ::testing::Values(
        BadController{R"({"states": []})", "no states"},
        BadController{R"({"states": [{"name": "A"}], "defaultState": "B"})",
                      "\"B\" is not a state"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C"}]})",
                      "\"C\" is not a state"},
        BadController{R"({"states": [{"name": "A"}], "parameters": [{"name": "x"}],
                          "transitions": [{"from": "A", "to": "A",
                          "conditions": [{"parameter": "x", "mode": "If"}]}]})",
                      "does not fit"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
                          "conditions": [{"parameter": "y"}]}]})",
                      "not a parameter"},
        BadController{R"({"states": [{"name": "A", "clip": 3}]})", "expected a string"},
        BadController{
            R"({"states": [{"name": "A"}], "parameters": [{"name": "p", "type": "Vec"}]})",
            "unknown value \"Vec\""}));

}  // namespace
}  // namespace animtest

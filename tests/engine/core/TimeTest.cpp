/*
 * Checks how real frame time becomes scaled time, fixed steps and the waking of waiting routines.
 * The tests set the static time values, run frames of known length and then count steps or read
 * the log a component kept. Routines run up to their first wait when started and are resumed by
 * later frames, so the number of frames run decides what the log may hold.
 */
#include "Fixtures.hpp"

using namespace engine;
using namespace coretest;

namespace {
class StepCounter : public Behaviour {
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
LONGSHOT_COMPONENT(StepCounter, Behaviour)
}  // namespace

struct FixedStepCase {
    float scale;
    float step;
    int expectedPerRealSecond;
};

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedSteps, CountPerRealSecond) {
    auto [scale, step, expected] = GetParam();
    auto* c = engine_.CreateGameObject("A")->AddComponent<StepCounter>();
    Time::timeScale = scale;
    Time::fixedDeltaTime = step;
    // Sixty frames of a sixtieth make one real second.
    engine_.RunFrames(60, kFrame);
    EXPECT_EQ(c->steps, expected);
    // And again for a second, so accumulated rounding cannot drift.
    engine_.RunFrames(60, kFrame);
    EXPECT_EQ(c->steps, expected * 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         ::testing::Values(FixedStepCase{1.f, 0.02f, 50},
                                           FixedStepCase{0.01f, 0.0002f, 50},
                                           FixedStepCase{1e-7f, 0.02f, 0},
                                           FixedStepCase{0.f, 0.02f, 0}));

TEST_F(EngineTest, DeltaIsCappedAndScaled) {
    Time::timeScale = 0.5f;
    // The stall is cut to a third of a second and then halved by the time scale, which gives a
    // sixth. The real-time clock is not cut and shows the full 2 s.
    engine_.Frame(2.0);  // a long stall
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.f / 3.f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.f / 6.f);
    EXPECT_EQ(Time::frameCount, 1);
    EXPECT_NEAR(Time::realtimeSinceStartup, 2.f, 1e-6f);
}

TEST_F(EngineTest, FixedUpdateSeesTheFixedStep) {
    struct Probe : Behaviour {
        float seen = -1;
        // During a fixed step deltaTime reads as the step, 0.02; once the frame is over it is the
        // frame's 0.05 again.
        void FixedUpdate() override { seen = Time::deltaTime; }
    };
    detail::RegisterComponent<Probe, Behaviour>("Probe");
    auto* p = engine_.CreateGameObject("A")->AddComponent<Probe>();
    engine_.Frame(0.05);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
}

// ---- routines and delayed calls ----

namespace {
// Each routine logs when it gets past a wait, so the log shows both the order and the moment of
// resuming.
class Waiter : public Behaviour {
  public:
    std::vector<std::string> log;
    Routine Scaled(float s) {
        co_await WaitForSeconds{s};
        log.push_back("scaled");
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    Routine Frames() {
        log.push_back("f0");
        co_await NextFrame{};
        log.push_back("f1");
        co_await NextFrame{};
        log.push_back("f2");
    }
    Routine Outer() {
        log.push_back("outer-begin");
        // The outer routine goes on only after the inner one has run to its end.
        co_await Frames();
        log.push_back("outer-end");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        log.push_back("eof@" + std::to_string(Time::frameCount));
    }
    Routine Forever() {
        // Has no end of its own; it stops when the scheduler drops it.
        for (;;) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    void Ping() { log.push_back("ping"); }
    static void Reflect(TypeBuilder<Waiter>& t) {
        t.routine("Forever", &Waiter::Forever)
            .routine("Scaled", &Waiter::Scaled)
            .method("Ping", &Waiter::Ping);
    }
};
LONGSHOT_COMPONENT(Waiter, Behaviour)
}  // namespace

TEST_F(EngineTest, ScaledWaitsFollowTimeScaleRealWaitsDoNot) {
    auto* w = engine_.CreateGameObject("A")->AddComponent<Waiter>();
    Time::timeScale = 0.01f;
    w->StartCoroutine(w->Scaled(0.5f));
    w->StartCoroutine(w->Real(0.5f));
    // That is 0.517 s of real time but only 0.005 s of scaled time, so the scaled wait of 0.5 s
    // has hardly begun. The next 31 frames at full scale complete it.
    engine_.RunFrames(31, kFrame);  // a little over half a real second
    EXPECT_EQ(w->log, (std::vector<std::string>{"real"}));
    Time::timeScale = 1.f;
    engine_.RunFrames(31, kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(EngineTest, RoutineRunsToFirstWaitAtOnceThenOncePerFrame) {
    auto* w = engine_.CreateGameObject("A")->AddComponent<Waiter>();
    w->StartCoroutine(w->Outer());
    // Starting the outer routine also runs the inner one up to its first wait, before any frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer-begin", "f0"}));
    engine_.Frame(kFrame);
    EXPECT_EQ(w->log.back(), "f1");
    engine_.Frame(kFrame);
    // The extra frame leaves room for the outer routine to resume; the check does not fix which of
    // the two frames it does so in.
    engine_.Frame(kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"outer-begin", "f0", "f1", "f2", "outer-end"}));
}

TEST_F(EngineTest, EndOfFrameWaitResumesInTheSameFrame) {
    auto* w = engine_.CreateGameObject("A")->AddComponent<Waiter>();
    engine_.Frame(kFrame);
    w->StartCoroutine(w->EndOfFrame());
    engine_.Frame(kFrame);
    // Started after frame 1, the routine resumes at the end of frame 2, not in frame 3.
    EXPECT_EQ(w->log, (std::vector<std::string>{"eof@2"}));
}

TEST_F(EngineTest, RoutinesStopByNameOnDeactivationAndDestroy) {
    GameObject* go = engine_.CreateGameObject("A");
    auto* w = go->AddComponent<Waiter>();
    w->StartCoroutine("Forever");
    engine_.RunFrames(2, kFrame);
    // One tick comes at the start and one in each of the two frames.
    EXPECT_EQ(w->log.size(), 3u);
    w->StopCoroutine("Forever");
    engine_.RunFrames(2, kFrame);
    EXPECT_EQ(w->log.size(), 3u);

    w->StartCoroutine("Forever");
    w->SetEnabled(false);  // disabling a behaviour does not stop its routines
    engine_.Frame(kFrame);
    // The three earlier ticks, one for the new start and one for this frame.
    EXPECT_EQ(w->log.size(), 5u);
    go->SetActive(false);  // deactivating its object does
    engine_.RunFrames(2, kFrame);
    EXPECT_EQ(w->log.size(), 5u);
    go->SetActive(true);
    w->StartCoroutine("Forever");
    engine_.Destroy(go);
    engine_.RunFrames(2, kFrame);
    // A routine whose object is destroyed must leave the scheduler, not just fall silent.
    EXPECT_EQ(engine_.scheduler().RunningCount(), 0u);
}

TEST_F(EngineTest, DelayedCallsByNameAndClosureWithCancel) {
    auto* w = engine_.CreateGameObject("A")->AddComponent<Waiter>();
    w->Invoke("Ping", 0.5f);
    int closures = 0;
    w->Invoke([&] { ++closures; }, 0.25f);
    EXPECT_TRUE(w->IsInvoking("Ping"));
    // Past the closure's 0.25 s but short of the 0.5 s for Ping, which comes within the next 20
    // frames.
    engine_.RunFrames(20, kFrame);  // 0.333 s
    EXPECT_EQ(closures, 1);
    EXPECT_TRUE(w->log.empty());
    engine_.RunFrames(20, kFrame);
    EXPECT_EQ(w->log, (std::vector<std::string>{"ping"}));
    w->Invoke("Ping", 0.1f);
    w->CancelInvoke("Ping");
    // Runs well past the 0.1 s, so a call that was not cancelled would show.
    engine_.RunFrames(20, kFrame);
    EXPECT_EQ(w->log.size(), 1u);
    // Scaled time: at time scale 0 a delayed call never comes.
    w->Invoke("Ping", 0.1f);
    Time::timeScale = 0.f;
    engine_.RunFrames(60, kFrame);
    EXPECT_EQ(w->log.size(), 1u);
}

TEST_F(EngineTest, StartingAnUnknownRoutineByNameLogsAndReturnsNone) {
    // Has to exist before the failing call in order to catch its message.
    LogCapture capture;
    auto* w = engine_.CreateGameObject("A")->AddComponent<Waiter>();
    EXPECT_FALSE(w->StartCoroutine("Nope"));
    EXPECT_TRUE(capture.contains("no routine named 'Nope'"));
}

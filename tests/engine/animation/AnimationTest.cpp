// The clip player: time, wrap modes, speed, Play against CrossFade, stopping, sampling.
#include "AnimationFixture.hpp"

#include "engine/core/Log.hpp"

namespace animtest {
namespace {

// One row of the table: how long a one-second slide from x = 0 to 1 is played in one wrap mode,
// and what the player then reports. The reported time and the sampled position are separate
// columns because they part once a clip has wrapped, clamped or stopped.
struct WrapCase {
    WrapMode mode;
    float seconds;  // played, in steps of 0.25
    bool playing;
    float normalized;
    float x;  // the bolt's sampled position
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WrapModes : public AnimationTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModes, TimeAndPoseAfterPlaying) {
    const WrapCase c = GetParam();
    anim_->AddClip(SlideClip("Slide", 1.f, c.mode));
    ASSERT_TRUE(anim_->Play("Slide"));
    // The cast truncates, so a row's seconds must be a multiple of 0.25 or its last part is not
    // played: 1.25 gives 5 frames.
    Run(static_cast<int>(c.seconds / 0.25f));
    AnimationState* s = anim_->GetState("Slide");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(anim_->IsPlaying("Slide"), c.playing);
    EXPECT_EQ(anim_->isPlaying(), c.playing);
    // Normalized time keeps counting past the end instead of wrapping: after 2.5 s of the looping
    // clip it is 2.5, although the pose is the one at 0.5.
    EXPECT_NEAR(s->normalizedTime(), c.normalized, 1e-5f);
    EXPECT_NEAR(boltX(), c.x, 1e-5f);
}

// PingPong at 1.25 has gone forward once and a quarter of the way back, so x = 1 - 0.25 = 0.75; at
// 2.25 it is a quarter into its next forward pass, so x = 0.25. A finished Once clip reports time
// 0 while x stays 1, because the rewind does not write a pose.
INSTANTIATE_TEST_SUITE_P(Table, WrapModes,
                         ::testing::Values(WrapCase{WrapMode::Once, 0.5f, true, 0.5f, 0.5f},
                                           // The end: last pose sampled, then stopped and rewound.
                                           WrapCase{WrapMode::Once, 1.f, false, 0.f, 1.f},
                                           WrapCase{WrapMode::Once, 1.25f, false, 0.f, 1.f},
                                           WrapCase{WrapMode::Loop, 1.25f, true, 1.25f, 0.25f},
                                           WrapCase{WrapMode::Loop, 2.5f, true, 2.5f, 0.5f},
                                           WrapCase{WrapMode::PingPong, 1.25f, true, 1.25f, 0.75f},
                                           WrapCase{WrapMode::PingPong, 2.25f, true, 2.25f, 0.25f},
                                           WrapCase{WrapMode::ClampForever, 1.75f, true, 1.75f,
                                                    1.f}));

TEST_F(AnimationTest, OnceClipStopsOnTheFrameItReachesItsEndAtSixtyFrames) {
    // 30 frames of 1/60 s add up to 0.5 s only within rounding; the clip must not need a 31st.
    anim_->AddClip(SlideClip("Shoot", 0.5f, WrapMode::Once));
    anim_->Play("Shoot");
    // 29/60 is about 0.483 s, still short of the end. The next frame has to both sample the end
    // pose and stop the clip.
    Run(29, 1.0 / 60.0);
    EXPECT_TRUE(anim_->IsPlaying("Shoot"));
    Run(1, 1.0 / 60.0);
    EXPECT_FALSE(anim_->IsPlaying("Shoot"));
    EXPECT_FLOAT_EQ(boltX(), 1.f);
}

TEST_F(AnimationTest, SpeedTwoHalvesTheDuration) {
    anim_->AddClip(SlideClip("Reload", 1.f, WrapMode::Once));
    // A state exists as soon as its clip is added, so speed can be set before Play, and Play
    // leaves it alone. One 0.25 s frame then moves the one-second clip by 0.5, and the second
    // frame ends it.
    anim_->GetState("Reload")->speed = 2.f;
    anim_->Play("Reload");
    Run(1);
    EXPECT_NEAR((*anim_)["Reload"]->normalizedTime(), 0.5f, 1e-6f);
    EXPECT_TRUE(anim_->IsPlaying("Reload"));
    Run(1);
    EXPECT_FALSE(anim_->IsPlaying("Reload"));
}

TEST_F(AnimationTest, TimeFollowsTheTimeScale) {
    anim_->AddClip(SlideClip("Bolt", 1.f, WrapMode::Once));
    anim_->Play("Bolt");
    // The player advances by scaled time: two frames of 0.25 s at half scale move the clip 0.25 s,
    // not 0.5.
    Time::timeScale = 0.5f;
    Run(2);
    EXPECT_NEAR(anim_->GetState("Bolt")->normalizedTime(), 0.25f, 1e-6f);
    EXPECT_NEAR(boltX(), 0.25f, 1e-6f);
}

TEST_F(AnimationTest, NormalizedTimeCanBeSet) {
    anim_->AddClip(SlideClip("Bolt", 2.f, WrapMode::Once));
    anim_->Play("Bolt");
    // The setter works in fractions of the clip's length: 0.5 of 2 s is a time of 1 s. The next
    // frame goes on from there, and 1.25 / 2 gives x = 0.625.
    anim_->GetState("Bolt")->SetNormalizedTime(0.5f);
    EXPECT_FLOAT_EQ(anim_->GetState("Bolt")->time, 1.f);
    Run(1);  // 1.25 s of 2
    EXPECT_NEAR(boltX(), 0.625f, 1e-6f);
}

// Both clips hold a constant pose, so the bolt's x shows nothing but the blend weights: 0.5 * 0 +
// 0.5 * 10 = 5 half-way. The old clip has to keep playing while it fades, since it still gives its
// share of the pose, and is stopped once the fade is over.
TEST_F(AnimationTest, CrossFadeBlendsWeightsLinearlyAndStopsTheOldClip) {
    anim_->AddClip(HoldClip("Idle", 0.f));
    anim_->AddClip(HoldClip("Aim", 10.f));
    anim_->Play("Idle");
    Run(1);
    anim_->CrossFade("Aim", 1.f);
    Run(2);  // half-way through the fade
    EXPECT_NEAR(anim_->GetState("Idle")->weight, 0.5f, 1e-6f);
    EXPECT_NEAR(anim_->GetState("Aim")->weight, 0.5f, 1e-6f);
    EXPECT_TRUE(anim_->IsPlaying("Idle"));
    EXPECT_NEAR(boltX(), 5.f, 1e-4f);
    Run(2);
    EXPECT_FALSE(anim_->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim_->GetState("Aim")->weight, 1.f);
    EXPECT_NEAR(boltX(), 10.f, 1e-5f);
}

TEST_F(AnimationTest, PlaySwitchesAtOnce) {
    anim_->AddClip(HoldClip("Idle", 0.f));
    anim_->AddClip(HoldClip("Aim", 10.f));
    anim_->Play("Idle");
    Run(1);
    anim_->Play("Aim");
    // The old clip is stopped within the Play call itself, before a frame has run; the bolt moves
    // on the next frame.
    EXPECT_FALSE(anim_->IsPlaying("Idle"));
    Run(1);
    EXPECT_FLOAT_EQ(boltX(), 10.f);
}

TEST_F(AnimationTest, PlayContinuesAPlayingClipAndRestartsAStoppedOne) {
    anim_->AddClip(SlideClip("Bolt", 1.f, WrapMode::Once));
    anim_->Play("Bolt");
    Run(2);
    anim_->Play("Bolt");  // "keep the default clip playing": no rewind
    EXPECT_FLOAT_EQ(anim_->GetState("Bolt")->time, 0.5f);
    // Stop rewinds as well as stops. That is why the last Play gives x = 0.25 after one frame;
    // going on from the old 0.5 would give 0.75.
    anim_->Stop();
    EXPECT_FLOAT_EQ(anim_->GetState("Bolt")->time, 0.f);
    anim_->Play("Bolt");
    Run(1);
    EXPECT_NEAR(boltX(), 0.25f, 1e-6f);
}

TEST_F(AnimationTest, StopAllReachesOtherLayersOnlyWhenAsked) {
    anim_->AddClip(HoldClip("Idle", 0.f));
    anim_->AddClip(HoldClip("Sway", 0.f));
    anim_->AddClip(HoldClip("Bolt", 1.f));
    // The layer belongs to the state and is set before playing, because Play and CrossFade compare
    // layers when they choose which clips to stop.
    anim_->GetState("Sway")->layer = 1;
    anim_->Play("Idle");
    anim_->Play("Sway", /*stopAll=*/false);
    EXPECT_TRUE(anim_->IsPlaying("Idle"));  // another layer
    // The fade takes 0.5 s, two frames, and touches only the target's own layer: Idle goes and
    // Sway stays. With stopAll, the next fade takes out the clips of both layers.
    anim_->CrossFade("Bolt", 0.5f, /*stopAll=*/false);
    Run(2);
    EXPECT_FALSE(anim_->IsPlaying("Idle"));  // same layer: faded out
    EXPECT_TRUE(anim_->IsPlaying("Sway"));
    anim_->CrossFade("Idle", 0.5f, /*stopAll=*/true);
    Run(2);
    EXPECT_FALSE(anim_->IsPlaying("Sway"));
    EXPECT_FALSE(anim_->IsPlaying("Bolt"));
    EXPECT_TRUE(anim_->IsPlaying("Idle"));
}

TEST_F(AnimationTest, CrossFadeToAStoppedClipStartsItFromTheBeginning) {
    anim_->AddClip(HoldClip("Idle", 0.f));
    anim_->AddClip(SlideClip("Bolt", 1.f, WrapMode::Once));
    anim_->Play("Idle");
    anim_->CrossFade("Bolt", 0.5f);
    // The fade starts from nothing: until a frame has run, the new clip has weight 0. One 0.25 s
    // frame then moves its weight by 0.25 / 0.5 = 0.5 and its time by 0.25 / 1 = 0.25.
    EXPECT_FLOAT_EQ(anim_->GetState("Bolt")->weight, 0.f);
    Run(1);
    EXPECT_NEAR(anim_->GetState("Bolt")->normalizedTime(), 0.25f, 1e-6f);
    EXPECT_NEAR(anim_->GetState("Bolt")->weight, 0.5f, 1e-6f);
    // Idle holds 0, Bolt samples 0.25: an even blend.
    EXPECT_NEAR(boltX(), 0.125f, 1e-5f);
}

TEST_F(AnimationTest, ClampForeverHoldsTheLastPoseAndKeepsPlaying) {
    anim_->AddClip(SlideClip("Zoom", 0.5f, WrapMode::ClampForever));
    anim_->Play("Zoom");
    Run(8);
    EXPECT_TRUE(anim_->IsPlaying("Zoom"));
    // Time is not clamped with the pose: 8 frames make 2 s, which is 4 lengths of the half-second
    // clip, while the bolt stays at the end.
    EXPECT_FLOAT_EQ(anim_->GetState("Zoom")->normalizedTime(), 4.f);
    EXPECT_FLOAT_EQ(boltX(), 1.f);
}

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyAtStart) {
    // Automatic play happens in the first frame, not when the component is added, so the fields
    // can still be filled in here. The default is whatever `clip` points to, here the second of
    // the list.
    anim_->clips = {HoldClip("Idle", 3.f), HoldClip("Bolt", 7.f)};
    anim_->clip = anim_->clips[1];
    anim_->playAutomatically = true;
    Run(1);
    EXPECT_TRUE(anim_->IsPlaying("Bolt"));
    EXPECT_FLOAT_EQ(boltX(), 7.f);
}

TEST_F(AnimationTest, PlayQueuedWaitsForThePlayingClip) {
    anim_->AddClip(SlideClip("Shoot", 0.5f, WrapMode::Once));
    anim_->AddClip(HoldClip("Idle", 5.f));
    anim_->Play("Shoot");
    anim_->PlayQueued("Idle");
    // Shoot ends on the second of these frames, but the queued clip does not start within that
    // same frame; it starts on the next one.
    Run(2);
    EXPECT_FALSE(anim_->IsPlaying("Idle"));
    Run(1);
    EXPECT_TRUE(anim_->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(boltX(), 5.f);
}

TEST_F(AnimationTest, AnimatesNestedChildrenRotationsAndActiveFlags) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "Open";
    // Paths are relative to the player's own object, with a slash between levels; the empty path
    // below is the rifle itself.
    c->AddCurve("Bolt/Handle", CurveProperty::LocalRotation)
        .AddKey(0.f, Quat::Euler(0, 0, 0))
        .AddKey(1.f, Quat::Euler(0, 0, 90));
    c->AddCurve("Bolt", CurveProperty::Active).AddKey(0.f, true).AddKey(0.5f, false);
    c->AddCurve("", CurveProperty::LocalScale).AddKey(0.f, Vector3(1)).AddKey(1.f, Vector3(3));
    // The length is taken from the keys, so this has to come after the last AddKey. Here it gives
    // 1 s, and the first frame is a quarter through: 90 * 0.25 = 22.5 degrees and a scale of 1 + 2
    // * 0.25 = 1.5.
    c->FitLengthToKeys();
    anim_->AddClip(c);
    anim_->Play("Open");
    Run(1);
    EXPECT_NEAR(Quat::Angle(handle_->transform().localRotation(), Quat::Euler(0, 0, 22.5f)), 0.f,
                0.01f);
    EXPECT_TRUE(bolt_->activeSelf());
    EXPECT_NEAR(rifle_->transform().localScale().x, 1.5f, 1e-5f);
    Run(1);
    EXPECT_FALSE(bolt_->activeSelf());  // stepped at 0.5
}

TEST_F(AnimationTest, MissingChildIsReportedOnceAndTheRestStillAnimates) {
    auto c = SlideClip("Bolt", 1.f, WrapMode::Loop);
    // AnimationClipPtr points to a const clip. SlideClip creates the object as non-const, so
    // casting the const away to add a curve is well defined.
    std::const_pointer_cast<AnimationClip>(c)
        ->AddCurve("Scope", CurveProperty::LocalPosition)
        .AddKey(0.f, Vector3(1));
    anim_->AddClip(c);
    anim_->Play("Bolt");
    // The capture starts after Play, so the one line counted below has to come from the frames:
    // the missing child is noticed when the pose is written, not when the clip is started.
    LogCapture log;
    Run(3);
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("Scope") != l.npos; }),
              1);
    EXPECT_NEAR(boltX(), 0.75f, 1e-6f);
}

TEST_F(AnimationTest, DestroyedChildIsSkipped) {
    anim_->AddClip(SlideClip("Bolt", 1.f, WrapMode::Loop, "Bolt/Handle"));
    anim_->Play("Bolt");
    // The handle is animated for one frame before it is destroyed. This tests a target that
    // disappears during play, unlike a path that never matched.
    Run(1);
    engine_.DestroyImmediate(handle_);
    Run(2);  // no crash, still playing
    EXPECT_TRUE(anim_->IsPlaying("Bolt"));
}

TEST_F(AnimationTest, DisabledPlayerNeitherAdvancesNorSamples) {
    anim_->AddClip(SlideClip("Bolt", 1.f, WrapMode::Once));
    anim_->Play("Bolt");
    Run(1);
    // Disabling pauses and does not stop: the time stays at 0.25 for both frames, and enabling
    // resumes from there without a rewind.
    anim_->SetEnabled(false);
    Run(2);
    EXPECT_FLOAT_EQ(anim_->GetState("Bolt")->time, 0.25f);
    anim_->SetEnabled(true);
    Run(1);
    EXPECT_FLOAT_EQ(anim_->GetState("Bolt")->time, 0.5f);
}

TEST_F(AnimationTest, UnknownClipWarnsAndPlaysNothing) {
    anim_->AddClip(HoldClip("Idle", 0.f));
    LogCapture log;
    // An unknown name is a warning and not an error: Play answers false, and the lookups below
    // give null, so a caller has to check before using a state.
    EXPECT_FALSE(anim_->Play("Reload"));
    anim_->CrossFade("Reload");
    EXPECT_TRUE(log.contains("Reload"));
    EXPECT_EQ(anim_->GetState("Reload"), nullptr);
    EXPECT_EQ(anim_->GetClip("Reload"), nullptr);
    EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(AnimationTest, ClonedPlayerAnimatesItsOwnCopy) {
    anim_->clips = {SlideClip("Bolt", 1.f, WrapMode::Loop)};
    anim_->playAutomatically = true;
    // The copy is made before the first frame, so both players start by themselves in that frame.
    // Each must find the Bolt under its own object; with a shared target one of the two bolts
    // would stay at 0.
    GameObject* copy = engine_.Instantiate(*rifle_);
    Run(1);
    Transform* copyBolt = copy->transform().Find("Bolt");
    ASSERT_NE(copyBolt, nullptr);
    EXPECT_NEAR(copyBolt->localPosition().x, 0.25f, 1e-6f);
    EXPECT_NEAR(boltX(), 0.25f, 1e-6f);
}

// Receives clip events.
class EventLog : public Behaviour {
  public:
    std::vector<std::string> calls;
    void Eject() { calls.push_back("Eject"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    // Clip events name their function as a string, so a method can be called by a clip only under
    // the name registered here.
    static void Reflect(TypeBuilder<EventLog>& t) {
        t.method("Eject", &EventLog::Eject).method("Count", &EventLog::Count);
    }
};
LONGSHOT_COMPONENT(EventLog, Behaviour)

AnimationClipPtr EventClip(WrapMode mode) {
    auto c = std::const_pointer_cast<AnimationClip>(SlideClip("Bolt", 1.f, mode));
    // The events sit at the two edges and between two frames. 0.35 is no multiple of the 0.25 s
    // step, so Eject is due in the frame that goes from 0.25 to 0.5. The parameter tells the
    // start's Count from the end's.
    c->events.push_back({0.f, "Count", {0}});
    c->events.push_back({0.35f, "Eject", {}});
    c->events.push_back({1.f, "Count", {1}});
    return c;
}

TEST_F(AnimationTest, OnceClipCallsEachEventOnce) {
    auto* log = rifle_->AddComponent<EventLog>();
    anim_->AddClip(EventClip(WrapMode::Once));
    anim_->Play("Bolt");
    Run(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Count 0"}));
    // These frames run past the end. The event at exactly 1 s is still called, and the rewind to 0
    // does not call the one at the start again.
    Run(5);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Count 0", "Eject", "Count 1"}));
}

TEST_F(AnimationTest, LoopingClipCallsItsEventsEveryLoop) {
    auto* log = rifle_->AddComponent<EventLog>();
    anim_->AddClip(EventClip(WrapMode::Loop));
    anim_->Play("Bolt");
    // Two full loops give three calls each, and the third loop has passed only its start: 2 * 3 +
    // 1 = 7. Where loops meet, the end's event comes before the next start's.
    Run(9);  // 2.25 s
    EXPECT_EQ(log->calls, (std::vector<std::string>{"Count 0", "Eject", "Count 1", "Count 0",
                                                    "Eject", "Count 1", "Count 0"}));
}

TEST_F(AnimationTest, EventsReadFromContent) {
    ReadContext ctx("rifle.json", LONGSHOT_SOURCE_DIR);
    AnimationClipPtr clip;
    FieldTraits<AnimationClipPtr>::read(clip, json::parse(R"({"name": "Bolt", "length": 1,
        "events": [{"time": 0.5, "function": "Count", "parameter": 7}, {"function": "Eject"}]})"),
                                        ctx);
    ASSERT_EQ(clip->events.size(), 2u);
    // The parameter is a variant that keeps the JSON type, so a whole number is read back as an
    // int. An event without a time, like the second one, is placed at 0.
    EXPECT_EQ(std::get<int>(clip->events[0].parameter.value), 7);
    EXPECT_EQ(clip->events[1].time, 0.f);
}

TEST_F(AnimationTest, CrossFadingAgainEveryFrameStillArrivesOnTime) {
    anim_->AddClip(HoldClip("Idle", 0.f));
    anim_->AddClip(HoldClip("Run", 8.f));
    anim_->Play("Idle");
    for (int i = 0; i < 4; ++i) {
        // A repeated call for the same target must carry on the running fade. If each call
        // restarted the one-second fade, Idle would still have weight after these four 0.25 s
        // frames.
        anim_->CrossFade("Run", 1.f);
        Run(1);
    }
    EXPECT_FALSE(anim_->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(boltX(), 8.f);
}

// Deep slow motion (a followed shot at 1/100 speed) writes a pose each time the clip has moved
// Animation::kPoseStep, so the pose never lags its clip by more than that.
TEST_F(AnimationTest, DeepSlowMotionWritesThePoseEveryPoseStep) {
    anim_->AddClip(SlideClip("Slide", 1.f, WrapMode::Loop));
    anim_->Play("Slide");
    // A frame at normal speed puts the clip in motion and writes a first pose, which the slow
    // frames are then compared with.
    Run(1, 1.0 / 60.0);
    Time::timeScale = 0.01f;
    int writes = 0;
    float last = boltX();
    for (int i = 0; i < 100; ++i) {
        Run(1, 1.0 / 60.0);
        if (boltX() != last) ++writes;
        last = boltX();
        // The slide covers one unit in one second, so x equals the clip time of the last pose
        // written, and the difference is the pose's lag in seconds.
        ASSERT_LT(anim_->GetState("Slide")->time - boltX(), Animation::kPoseStep + 1e-6f) << i;
    }
    // 100 frames of 1/6000 s: ten steps, give or take the rounding of the sums.
    EXPECT_GE(writes, 8);
    EXPECT_LE(writes, 11);
}

// Whatever else changes the pose shows on the next frame, however slow the time.
struct PoseChange {
    const char* name;
    // A plain function pointer: the table's lambdas convert to it only because they capture
    // nothing. Each gets the test's own player.
    void (*change)(Animation&);
    float boltX;
};

class PoseChangesInSlowMotion : public AnimationTest,
                                public ::testing::WithParamInterface<PoseChange> {};

TEST_P(PoseChangesInSlowMotion, ShowOnTheNextFrame) {
    anim_->AddClip(SlideClip("Slide", 1.f, WrapMode::Loop));
    anim_->AddClip(HoldClip("Hold", 5.f));
    anim_->Play("Slide");
    Run(1, 1.0 / 60.0);
    Time::timeScale = 0.01f;
    // One slow frame comes first, so the change falls between two pose steps. The single frame
    // after it moves the clip only 1/6000 s, too little to cause a write by itself, and well
    // within the tolerance below.
    Run(1, 1.0 / 60.0);
    GetParam().change(*anim_);
    Run(1, 1.0 / 60.0);
    EXPECT_NEAR(boltX(), GetParam().boltX, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PoseChangesInSlowMotion,
    ::testing::Values(PoseChange{"TimeSetByAScript", [](Animation& a) { a["Slide"]->time = 0.5f; },
                                 0.5f},
                      PoseChange{"AnotherClipPlays", [](Animation& a) { a.Play("Hold"); }, 5.f},
                      PoseChange{"WeightShared",
                                 [](Animation& a) {
                                     // Setting the state by hand, without Play, leaves Slide
                                     // playing at its own weight of 1. The weights are shared out
                                     // by their sum, so the bolt lands midway between 5 and about
                                     // 1/60.
                                     a["Hold"]->enabled = true;
                                     a["Hold"]->weight = 1.f;
                                 },
                                 (5.f + 1.f / 60.f) / 2.f},
                      PoseChange{"RestartedAfterAStop",
                                 [](Animation& a) {
                                     // Stop alone leaves the bolt where it was; the start pose
                                     // shows only because the restart makes the next frame write.
                                     a.Stop();
                                     a.Play("Slide");
                                 },
                                 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationTest, OnceClipEndsOnItsLastPoseInDeepSlowMotion) {
    anim_->AddClip(SlideClip("Shoot", 0.5f, WrapMode::Once));
    anim_->Play("Shoot");
    // A slow frame is about 1.67e-4 s, so the clip ends on the second one. What is left after the
    // first is far less than a pose step, yet the end pose must still be written, or the bolt
    // would stop just short of 1.
    anim_->GetState("Shoot")->time = 0.5f - 2e-4f;
    Time::timeScale = 0.01f;
    Run(1, 1.0 / 60.0);
    // The bound of 10 keeps a clip that never ends from hanging the test; the check below then
    // fails instead.
    for (int i = 0; i < 10 && anim_->IsPlaying("Shoot"); ++i) Run(1, 1.0 / 60.0);
    EXPECT_FALSE(anim_->IsPlaying("Shoot"));
    EXPECT_FLOAT_EQ(boltX(), 1.f);
}

}  // namespace
}  // namespace animtest

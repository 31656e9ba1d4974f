// Sources and listeners in small scenes built in code, heard through the null device.
#include <gtest/gtest.h>

#include "engine/audio/AudioClipField.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"

namespace engine {
namespace {

// Step length for the simulated frames. Sixty of them make one second, so a 1 s clip at pitch 1
// ends on frame 60.
constexpr double kFrame = 1.0 / 60.0;

// At 1000 Hz mono one sample is one millisecond, so Silence(0.3f) holds 300 samples. The samples
// are zero because the tests look at timing and voices, not at content.
AudioClipPtr Silence(float seconds) {
    return AudioClip::FromSamples("silence", std::vector<float>(std::size_t(seconds * 1000)), 1,
                                  1000);
}

class AudioSceneTest : public ::testing::Test {
  protected:
    // A source on a new object, set up while the object is inactive (as the content loader
    // does), then activated.
    AudioSource* MakeSource(AudioClipPtr clip, float pitch = 1.f, bool playOnAwake = true,
                            bool activate = true) {
        GameObject* go = engine.CreateGameObject("Speaker");
        // Deactivated before the component is added, so the source becomes enabled only once clip,
        // pitch and playOnAwake hold their final values. On an active object it would be enabled
        // with no clip yet.
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->pitch = pitch;
        s->playOnAwake = playOnAwake;
        // With activate false the caller switches the object on later and so chooses the moment
        // playOnAwake takes effect.
        if (activate) go->SetActive(true);
        return s;
    }
    void Frames(int n) { engine.RunFrames(n, kFrame); }
    AudioDevice& device() { return audio.device(); }

    // Members are initialised in declaration order, and audio's initialiser calls into engine, so
    // engine has to stay above it.
    Engine engine;
    AudioSystem& audio = engine.AddSystem<AudioSystem>();
};

TEST_F(AudioSceneTest, PitchSetsHowLongTheSoundLastsInFrames) {
    const struct {
        float pitch;
        // Frames to the end are 60 / pitch: 1 s of clip at pitch 2 takes 0.5 s, which is 30
        // frames, and at pitch 0.5 it takes 2 s, which is 120.
        int lastFrame;  // the clip of 1 s has ended after this many frames of 1/60 s
    } cases[] = {{2.f, 30}, {1.f, 60}, {0.5f, 120}};
    for (const auto& c : cases) {
        AudioSource* s = MakeSource(Silence(1.f), c.pitch);
        // Stops one frame short of the end. At pitch 2 that is 29 frames, and time() counts clip
        // seconds: 29 / 60 × 2 = 0.967.
        Frames(c.lastFrame - 1);
        EXPECT_TRUE(s->isPlaying()) << "pitch " << c.pitch;
        EXPECT_NEAR(s->time(), (c.lastFrame - 1) * kFrame * c.pitch, 1e-4) << "pitch " << c.pitch;
        Frames(1);
        EXPECT_FALSE(s->isPlaying()) << "pitch " << c.pitch;
        // Once the clip has run out, time() reads 0 again rather than the clip's length.
        EXPECT_EQ(s->time(), 0.f);
    }
}

TEST_F(AudioSceneTest, SoundKeepsRealTimeInSlowMotion) {
    AudioSource* s = MakeSource(Silence(1.f));
    // If sounds followed scaled time, 60 frames would play just 0.1 s of the clip and the last
    // check would fail.
    Time::timeScale = 0.1f;
    Frames(59);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

// Starts its source during its own Update on the chosen frame.
class PlaysOnFrame : public Behaviour {
  public:
    int frame = 0;
    void Update() override {
        // The equality holds for a single frame, so the sound is not restarted by later updates.
        // The object must also carry an AudioSource, because the result of GetComponent is used
        // without a check.
        if (Time::frameCount == frame) GetComponent<AudioSource>()->Play();
    }
};

TEST_F(AudioSceneTest, ASoundStartedMidFrameIsNotAgedByThatFrame) {
    AudioSource* s = MakeSource(Silence(1.f), 2.f, /*playOnAwake=*/false);
    s->gameObject().AddComponent<PlaysOnFrame>()->frame = 5;
    // The fifth frame's Update calls Play, and that same frame must not advance the new sound:
    // time() has to be exactly 0, not 1/60 × 2.
    Frames(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    Frames(29);  // 29 frames after the one that started it: 0.4833 s × 2
    EXPECT_TRUE(s->isPlaying());
    Frames(1);  // 0.5 s after it started
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSceneTest, ListenerPauseHoldsEverySoundButThoseThatIgnoreIt) {
    AudioSource* music = MakeSource(Silence(1.f));
    // Left inactive so that it starts after the pause is set, which shows that ignoreListenerPause
    // also covers starting under a pause.
    AudioSource* menu = MakeSource(Silence(1.f), 1.f, true, false);
    menu->ignoreListenerPause = true;
    Frames(6);
    AudioListener::pause = true;
    menu->gameObject().SetActive(true);
    // Half a second passes: menu plays through it, while music stays at the 0.1 s reached in the
    // first six frames.
    Frames(30);
    EXPECT_TRUE(music->isPlaying());  // held, not stopped
    EXPECT_NEAR(music->time(), 0.1f, 1e-4);
    EXPECT_NEAR(menu->time(), 0.5f, 1e-4);
    // Started under the pause: waits at its start.
    AudioSource* late = MakeSource(Silence(1.f));
    Frames(10);
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(late->time(), 0.f);
    AudioListener::pause = false;
    // Six frames add 0.1 s to both: music goes from 0.1 to 0.2, late from 0 to 0.1.
    Frames(6);
    EXPECT_NEAR(music->time(), 0.2f, 1e-4);
    EXPECT_NEAR(late->time(), 0.1f, 1e-4);
}

TEST_F(AudioSceneTest, ListenerVolumeIsTheMasterVolume) {
    AudioListener::volume = 0.3f;
    // The device is read after a frame has run, so the test makes no promise that a new volume
    // arrives sooner.
    Frames(1);
    EXPECT_FLOAT_EQ(device().masterVolume(), 0.3f);
}

TEST_F(AudioSceneTest, PlayOnAwakePlaysWhenTheSourceBecomesEnabled) {
    AudioSource* awake = MakeSource(Silence(1.f), 1.f, true, false);
    AudioSource* quiet = MakeSource(Silence(1.f), 1.f, false);
    EXPECT_FALSE(awake->isPlaying());
    awake->gameObject().SetActive(true);
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    Frames(30);
    // Switching it off stops it; on again plays from the start.
    awake->SetEnabled(false);
    EXPECT_FALSE(awake->isPlaying());
    // The voice is given up, not kept in a paused state.
    EXPECT_EQ(device().voiceCount(), 0u);
    awake->SetEnabled(true);
    EXPECT_TRUE(awake->isPlaying());
    // Thirty frames had brought the sound to 0.5 s, so 0 here means a restart, not a resume.
    EXPECT_EQ(awake->time(), 0.f);
}

TEST_F(AudioSceneTest, PlayOneShotLayersOverTheMainSoundAndClearsItself) {
    AudioSource* gun = MakeSource(Silence(2.f));
    gun->loop = true;
    gun->Play();  // loop now applies
    gun->volume = 0.5f;
    gun->PlayOneShot(Silence(0.1f), 0.6f);
    gun->PlayOneShot(Silence(0.3f));
    // One main voice and two one-shots. The second Play replaced the voice begun on activation,
    // otherwise there would be four.
    EXPECT_EQ(device().voiceCount(), 3u);
    Frames(1);
    // A value no voice should have, so the check fails if the 0.1 s clip is not found among the
    // voices.
    float shotVolume = -1.f;
    for (const VoiceInfo& v : device().Voices())
        if (v.clip->length() == 0.1f) shotVolume = v.params.volume;
    EXPECT_FLOAT_EQ(shotVolume, 0.3f);  // source volume × volumeScale
    // 13 frames in total, about 0.217 s: the 0.1 s shot has ended and the 0.3 s one has not.
    // Twelve more make 0.417 s, past both.
    Frames(12);
    EXPECT_EQ(device().voiceCount(), 2u);
    Frames(12);
    EXPECT_EQ(device().voiceCount(), 1u);  // the loop is left
    // A source playing only one-shots counts as playing; Stop silences them too.
    gun->Stop();
    EXPECT_FALSE(gun->isPlaying());
    gun->PlayOneShot(Silence(0.3f));
    EXPECT_TRUE(gun->isPlaying());
    gun->Stop();
    EXPECT_EQ(device().voiceCount(), 0u);
}

TEST_F(AudioSceneTest, PauseHoldsTheSourceAndUnPauseResumes) {
    AudioSource* s = MakeSource(Silence(1.f));
    Frames(6);
    s->Pause();
    Frames(60);
    // Unlike a listener pause, which leaves isPlaying() true, a source's own pause makes it false.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 1e-4);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Frames(6);
    EXPECT_NEAR(s->time(), 0.2f, 1e-4);
}

TEST_F(AudioSceneTest, DestroyedOrDeactivatedSourcesFallSilent) {
    AudioSource* a = MakeSource(Silence(1.f));
    AudioSource* b = MakeSource(Silence(1.f));
    a->PlayOneShot(Silence(1.f));
    EXPECT_EQ(device().voiceCount(), 3u);
    Destroy(&a->gameObject());
    // Destruction is checked after a frame, deactivation further down at once with no frame
    // between.
    Frames(1);
    EXPECT_EQ(device().voiceCount(), 1u);
    b->gameObject().SetActive(false);
    EXPECT_EQ(device().voiceCount(), 0u);
}

TEST_F(AudioSceneTest, SoundsAndTheListenerFollowTheirObjects) {
    GameObject* head = engine.CreateGameObject("Head");
    head->AddComponent<AudioListener>();
    head->transform().SetPosition({0, 2, 0});
    // The turn takes forward from +Z to +X and right from +X to -Z, hence the two signs checked
    // below.
    head->transform().SetEulerAngles({0, 90, 0});  // facing +X
    AudioSource* deer = MakeSource(Silence(5.f));
    deer->spatialBlend = 1.f;
    deer->transform().SetPosition({10, 0, 3});
    Frames(1);
    ASSERT_EQ(device().Voices().size(), 1u);
    EXPECT_EQ(device().Voices()[0].params.position, Vector3(10, 0, 3));
    EXPECT_EQ(device().Voices()[0].params.spatialBlend, 1.f);
    EXPECT_EQ(device().listener().position, Vector3(0, 2, 0));
    EXPECT_NEAR(device().listener().forward.x, 1.f, 1e-5);
    EXPECT_NEAR(device().listener().right.z, -1.f, 1e-5);
    deer->transform().SetPosition({12, 0, 3});
    // Muting sends volume 0 but keeps the voice and its position updates, so Voices()[0] still
    // exists.
    deer->mute = true;
    Frames(1);
    EXPECT_EQ(device().Voices()[0].params.position, Vector3(12, 0, 3));
    EXPECT_EQ(device().Voices()[0].params.volume, 0.f);
}

TEST_F(AudioSceneTest, TimeSetWhileStoppedIsWhereTheNextPlayStarts) {
    AudioSource* s = MakeSource(Silence(1.f), 1.f, false);
    s->SetTime(0.75f);
    EXPECT_EQ(s->time(), 0.75f);
    s->Play();
    EXPECT_NEAR(s->time(), 0.75f, 1e-6);
    // A quarter of a second is left after 0.75, which is 15 frames at pitch 1.
    Frames(15);
    EXPECT_FALSE(s->isPlaying());
}

// Uses a plain TEST because the scene fixture would add an AudioSystem itself.
TEST(AudioSourceWithoutSystem, AnEngineWithoutAudioGetsANullDeviceOnFirstUse) {
    Engine engine;
    ASSERT_EQ(AudioSystem::Current(), nullptr);
    GameObject* go = engine.CreateGameObject("Speaker");
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Silence(1.f);
    s->Play();
    ASSERT_NE(AudioSystem::Current(), nullptr);
    EXPECT_TRUE(AudioSystem::Current()->device().isNull());
    EXPECT_TRUE(s->isPlaying());
    // The system made by Play is advanced by the engine's frames like an added one, so the 1 s
    // clip ends.
    engine.RunFrames(60, kFrame);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioClipField, ReadsSoundReferencesFromContent) {
    const TypeInfo* type = TypeRegistry::Get().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField("clip");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->typeName, "AudioClip");
    AudioSource source;
    ReadContext ctx("scenes/forest.json",
                    std::filesystem::path(LONGSHOT_SOURCE_DIR) / "tests/engine/audio");
    field->read(&source, json("gen:gunshot"), ctx);
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip->name(), "gen:gunshot");
    field->read(&source, json("data/tone.ogg"), ctx);
    ASSERT_TRUE(source.clip);
    EXPECT_EQ(source.clip->frequency(), 22050);
    field->read(&source, json(nullptr), ctx);
    EXPECT_FALSE(source.clip);
    // Caught by hand because the text matters: it must name both the missing sound and the file
    // that refers to it.
    try {
        field->read(&source, json("sounds/missing.ogg"), ctx);
        FAIL() << "a missing sound must fail the file";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/missing.ogg"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("scenes/forest.json"), std::string::npos) << e.what();
    }
    EXPECT_THROW(field->read(&source, json(3), ctx), ContentError);
}

}  // namespace
}  // namespace engine

LONGSHOT_COMPONENT_NAMED(engine::PlaysOnFrame, engine::Behaviour, "PlaysOnFrame")

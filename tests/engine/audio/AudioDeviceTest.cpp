// The voice contract: what is playing, for how long, at what pitch; the null device keeps the
// clock the way the sound card would.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// Any OpenAL device these tests open is OpenAL Soft's silent output, never a sound card.
const bool kSilentOpenAL = [] { return ::setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

AudioClipPtr Silence(float seconds, int rate = 1000) {
    return AudioClip::FromSamples("silence", std::vector<float>(std::size_t(seconds * rate)), 1,
                                  rate);
}

// Steps the device in frames of 1/100 s until `seconds` have passed.
void Advance(AudioDevice& d, float seconds, float dt = 0.01f) {
    for (int i = 0, n = int(std::lround(seconds / dt)); i < n; ++i) d.Update(dt);
}

class NullDeviceTest : public ::testing::Test {
  protected:
    std::unique_ptr<AudioDevice> device = AudioDevice::CreateNull();
};

TEST_F(NullDeviceTest, PitchScalesHowLongAClipLasts) {
    const struct {
        float pitch, endsAfter;
    } cases[] = {{1.f, 1.f}, {2.f, 0.5f}, {0.5f, 2.f}, {0.25f, 4.f}};
    const auto clip = Silence(1.f);
    for (const auto& c : cases) {
        VoiceParams p;
        p.pitch = c.pitch;
        const VoiceId v = device->Play(clip, p);
        Advance(*device, c.endsAfter - 0.02f);
        EXPECT_TRUE(device->IsPlaying(v)) << "pitch " << c.pitch;
        EXPECT_NEAR(device->Time(v), (c.endsAfter - 0.02f) * c.pitch, 1e-4) << "pitch " << c.pitch;
        Advance(*device, 0.04f);
        EXPECT_FALSE(device->IsPlaying(v)) << "pitch " << c.pitch;
        EXPECT_EQ(device->Time(v), 0.f);
    }
}

TEST_F(NullDeviceTest, PitchZeroHoldsAVoiceStillAndPitchChangesApplyMidway) {
    VoiceParams p;
    const VoiceId v = device->Play(Silence(1.f), p);
    Advance(*device, 0.3f);
    p.pitch = 0.f;
    device->SetParams(v, p);
    Advance(*device, 5.f);
    EXPECT_TRUE(device->IsPlaying(v));
    EXPECT_NEAR(device->Time(v), 0.3f, 1e-4);
    p.pitch = 3.5f;
    device->SetParams(v, p);
    Advance(*device, 0.19f);
    EXPECT_TRUE(device->IsPlaying(v));
    Advance(*device, 0.02f);  // 0.3 + 0.21 × 3.5 > 1
    EXPECT_FALSE(device->IsPlaying(v));
}

TEST_F(NullDeviceTest, LoopingVoiceWrapsAndKeepsPlaying) {
    VoiceParams p;
    p.loop = true;
    p.pitch = 1.5f;
    const VoiceId v = device->Play(Silence(1.f), p, 0.5f);
    Advance(*device, 1.1f);  // 0.5 + 1.65 = 2.15: wrapped twice
    EXPECT_TRUE(device->IsPlaying(v));
    EXPECT_NEAR(device->Time(v), 0.15f, 1e-3);
    // One long frame (the capped 1/3 s) wraps too, never running past the clip.
    Advance(*device, 0.5f);
    device->Update(1.f / 3.f);
    EXPECT_NEAR(device->Time(v), 0.4f, 1e-3);
}

TEST_F(NullDeviceTest, GlobalPauseFreezesTimeButNotMenuSounds) {
    const auto clip = Silence(1.f);
    const VoiceId game = device->Play(clip, {});
    VoiceParams menu;
    menu.ignoreListenerPause = true;
    const VoiceId ui = device->Play(clip, menu);
    Advance(*device, 0.2f);
    device->SetGlobalPause(true);
    Advance(*device, 3.f);
    // Held by the global pause a voice still counts as playing, at the same place.
    EXPECT_TRUE(device->IsPlaying(game));
    EXPECT_NEAR(device->Time(game), 0.2f, 1e-4);
    EXPECT_FALSE(device->IsPlaying(ui));  // ran to its end meanwhile
    // A voice started under the pause waits at its start.
    const VoiceId late = device->Play(clip, {});
    Advance(*device, 1.f);
    EXPECT_EQ(device->Time(late), 0.f);
    device->SetGlobalPause(false);
    Advance(*device, 0.5f);
    EXPECT_NEAR(device->Time(game), 0.7f, 1e-4);
    EXPECT_NEAR(device->Time(late), 0.5f, 1e-4);
}

TEST_F(NullDeviceTest, PausedVoiceIsNotPlayingKeepsItsPlaceAndResumes) {
    const VoiceId v = device->Play(Silence(1.f), {});
    Advance(*device, 0.4f);
    device->SetPaused(v, true);
    Advance(*device, 2.f);
    EXPECT_FALSE(device->IsPlaying(v));
    ASSERT_TRUE(device->Info(v));
    EXPECT_TRUE(device->Info(v)->paused);
    EXPECT_NEAR(device->Time(v), 0.4f, 1e-4);
    device->SetPaused(v, false);
    EXPECT_TRUE(device->IsPlaying(v));
    Advance(*device, 0.59f);
    EXPECT_TRUE(device->IsPlaying(v));
    Advance(*device, 0.02f);
    EXPECT_FALSE(device->IsPlaying(v));
}

TEST_F(NullDeviceTest, OneShotsFreeThemselvesWhenDone) {
    const auto shot = Silence(0.3f), click = Silence(0.05f);
    for (int i = 0; i < 5; ++i) device->PlayOneShot(i % 2 ? shot : click);
    EXPECT_EQ(device->voiceCount(), 5u);
    Advance(*device, 0.1f);
    EXPECT_EQ(device->voiceCount(), 2u);
    Advance(*device, 0.25f);
    EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(NullDeviceTest, StopAndSetTimeAndParamsAreHonoured) {
    VoiceParams p;
    p.volume = 3.f;
    p.spatialBlend = 1.f;
    p.position = {4.f, 0.f, 2.f};
    const VoiceId v = device->Play(Silence(1.f), p);
    auto info = device->Info(v);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->params.volume, 1.f);  // clamped
    EXPECT_EQ(info->params.position, p.position);
    device->SetTime(v, 0.9f);
    Advance(*device, 0.09f);
    EXPECT_TRUE(device->IsPlaying(v));
    device->SetTime(v, 7.f);  // past the end: held on the last sample
    EXPECT_NEAR(device->Time(v), 0.999f, 1e-6);
    Advance(*device, 0.01f);
    EXPECT_FALSE(device->IsPlaying(v));
    const VoiceId w = device->Play(Silence(1.f), p);
    device->Stop(w);
    EXPECT_FALSE(device->IsPlaying(w));
    EXPECT_FALSE(device->Info(w));
    EXPECT_EQ(device->Play(nullptr, {}), kNoVoice);
    EXPECT_EQ(device->Play(Silence(1.f), {}, 2.f), kNoVoice);  // starts past its end
}

TEST_F(NullDeviceTest, WhenVoicesRunOutTheOldestOneOffSoundGivesWay) {
    device = AudioDevice::CreateNull(3);
    const auto clip = Silence(1.f);
    VoiceParams loop;
    loop.loop = true;
    const VoiceId ambience = device->Play(clip, loop);
    const VoiceId first = device->Play(clip, {});
    const VoiceId second = device->Play(clip, {});
    const VoiceId third = device->Play(clip, {});
    EXPECT_TRUE(device->IsPlaying(ambience));
    EXPECT_FALSE(device->IsPlaying(first));
    EXPECT_TRUE(device->IsPlaying(second));
    EXPECT_TRUE(device->IsPlaying(third));
    // Loops never give way; with only loops left there is no voice to be had.
    device = AudioDevice::CreateNull(1);
    EXPECT_NE(device->Play(clip, loop), kNoVoice);
    EXPECT_EQ(device->Play(clip, {}), kNoVoice);
}

TEST_F(NullDeviceTest, ListenerAndMasterVolumeAreKept) {
    ListenerPose pose;
    pose.position = {1.f, 2.f, 3.f};
    device->SetListener(pose);
    device->SetMasterVolume(0.25f);
    EXPECT_EQ(device->listener().position, pose.position);
    EXPECT_EQ(device->masterVolume(), 0.25f);
    device->SetMasterVolume(-1.f);
    EXPECT_EQ(device->masterVolume(), 0.f);
}

TEST(AudioDeviceCreate, NoDeviceMeansOneLogLineAndTheNullDevice) {
    LogCapture log;
    AudioDeviceOptions options;
    options.deviceName = "longshot-test-no-such-device";
    auto device = AudioDevice::Create(options);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->isNull());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("without sound")) << log.lines()[0];
}

TEST(AudioDeviceCreate, ForcedNullOpensNothingAndSaysNothing) {
    LogCapture log;
    AudioDeviceOptions options;
    options.forceNull = true;
    auto device = AudioDevice::Create(options);
    EXPECT_TRUE(device->isNull());
    EXPECT_TRUE(log.lines().empty());
}

// The same contract on OpenAL, where OpenAL Soft's silent output can be opened; skipped where
// it cannot. Only what does not depend on the mixer's real-time clock is asserted.
class OpenALDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kSilentOpenAL);
        LogCapture quiet;
        AudioDeviceOptions options;
        options.maxVoices = 2;
        device = AudioDevice::Create(options);
        if (device->isNull()) GTEST_SKIP() << "OpenAL Soft opened no output here";
    }
    std::unique_ptr<AudioDevice> device;
};

TEST_F(OpenALDeviceTest, PlaysPausesAndStops) {
    VoiceParams p;
    p.pitch = 0.f;  // held still, so no voice can end while the test looks at it
    const auto clip = Silence(1.f, 8000);
    const VoiceId v = device->Play(clip, p, 0.5f);
    ASSERT_NE(v, kNoVoice);
    EXPECT_TRUE(device->IsPlaying(v));
    device->SetPaused(v, true);
    EXPECT_FALSE(device->IsPlaying(v));
    device->SetPaused(v, false);
    device->SetGlobalPause(true);
    EXPECT_TRUE(device->IsPlaying(v));
    const VoiceId late = device->Play(clip, p, 0.25f);
    EXPECT_TRUE(device->IsPlaying(late));
    EXPECT_NEAR(device->Time(late), 0.25f, 1e-3);
    device->SetGlobalPause(false);
    EXPECT_NEAR(device->Time(v), 0.5f, 1e-3);
    device->Stop(v);
    EXPECT_FALSE(device->IsPlaying(v));
    device->Update(0.01f);
    EXPECT_EQ(device->voiceCount(), 1u);
}

TEST_F(OpenALDeviceTest, PoolReusesSourcesAndStealsTheOldestOneOff) {
    VoiceParams held;
    held.pitch = 0.f;
    const auto clip = Silence(1.f, 8000);
    const VoiceId a = device->Play(clip, held);
    const VoiceId b = device->Play(clip, held);
    const VoiceId c = device->Play(clip, held);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    EXPECT_TRUE(device->IsPlaying(c));
    device->StopAll();
    for (int i = 0; i < 10; ++i) device->Play(clip, held);
    EXPECT_EQ(device->voiceCount(), 2u);
}

TEST_F(OpenALDeviceTest, AShortOneShotEndsAndFreesItsVoice) {
    device->PlayOneShot(Silence(0.02f, 8000));
    EXPECT_EQ(device->voiceCount(), 1u);
    // The mixer runs in real time here, so wait for it (well past 20 ms, bounded).
    for (int i = 0; i < 200 && device->voiceCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        device->Update(0.01f);
    }
    EXPECT_EQ(device->voiceCount(), 0u);
}

}  // namespace
}  // namespace engine

// The code-made sounds: what makes each one read as the thing it stands for.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipGenerators.hpp"

namespace engine {
namespace {

// RMS of channel `c` over [from, to) seconds.
double Rms(const AudioClip& clip, float from, float to, int c = 0) {
    const std::size_t a = std::size_t(from * clip.frequency());
    const std::size_t b = std::min(clip.frames(), std::size_t(to * clip.frequency()));
    double sum = 0;
    for (std::size_t i = a; i < b; ++i) {
        const double s = clip.samples()[i * clip.channels() + c];
        sum += s * s;
    }
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

// Zero crossings per second on channel 0: a rough brightness.
double Brightness(const AudioClip& clip) {
    std::size_t crossings = 0;
    const int ch = clip.channels();
    for (std::size_t i = 1; i < clip.frames(); ++i)
        crossings += (clip.samples()[(i - 1) * ch] < 0.f) != (clip.samples()[i * ch] < 0.f);
    return crossings / 2.0 / clip.length();
}

TEST(ClipGenerators, EveryClipIsRepeatableAudibleInRangeAndStartsAndEndsWithoutAStep) {
    for (std::string_view name : audiogen::Names()) {
        SCOPED_TRACE(std::string(name));
        auto clip = audiogen::Generate(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), "gen:" + std::string(name));
        EXPECT_EQ(clip->samples(), audiogen::Generate(name)->samples());
        float peak = 0.f;
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.f);
        EXPECT_GE(peak, 0.3f);
        if (name != "wind") {  // one-offs: silent at both edges
            EXPECT_LT(std::abs(clip->samples().front()), 1e-3f);
            EXPECT_LT(std::abs(clip->samples().back()), 1e-3f);
        }
    }
    EXPECT_FALSE(audiogen::Generate("kazoo"));
}

TEST(ClipGenerators, GunshotHitsHardThenRollsAway) {
    auto shot = audiogen::Gunshot();
    ASSERT_EQ(shot->channels(), 1);  // mono, so it can be placed in the world
    EXPECT_GT(shot->length(), 1.f);
    const double blast = Rms(*shot, 0.f, 0.05f);
    EXPECT_GT(blast, 10 * Rms(*shot, 0.5f, 1.f));
    EXPECT_GT(Rms(*shot, 0.5f, 1.f), 0.01 * blast);  // the tail is heard, not cut
    // Decays overall, window after window, apart from the echoes.
    EXPECT_GT(Rms(*shot, 0.1f, 0.3f), Rms(*shot, 0.6f, 0.8f));
    EXPECT_GT(Rms(*shot, 0.6f, 0.8f), Rms(*shot, 1.2f, 1.4f));
}

TEST(ClipGenerators, ClickIsShortAndBright) {
    auto click = audiogen::Click();
    EXPECT_LE(click->length(), 0.05f);
    EXPECT_GT(Rms(*click, 0.f, 0.005f), 10 * Rms(*click, 0.02f, 0.04f));
    EXPECT_GT(Brightness(*click), 1500.0);
}

TEST(ClipGenerators, BoltClackIsTwoMetallicHitsWithAGapBetween) {
    auto bolt = audiogen::BoltClack();
    const double back = Rms(*bolt, 0.04f, 0.08f), home = Rms(*bolt, 0.30f, 0.34f);
    const double gap = Rms(*bolt, 0.15f, 0.19f);
    EXPECT_GT(back, 4 * gap);
    EXPECT_GT(home, 4 * gap);
    EXPECT_GT(Brightness(*bolt), 1000.0);
}

TEST(ClipGenerators, WindBedIsWideSteadyAndLoopsWithoutASeam) {
    auto wind = audiogen::WindBed();
    ASSERT_EQ(wind->channels(), 2);
    EXPECT_GE(wind->length(), 8.f);
    const auto& s = wind->samples();
    const std::size_t frames = wind->frames();
    for (int c = 0; c < 2; ++c) {
        // The step across the loop point is no bigger than the steps inside the clip.
        double meanStep = 0;
        for (std::size_t i = 1; i < frames; ++i)
            meanStep += std::abs(s[i * 2 + c] - s[(i - 1) * 2 + c]);
        meanStep /= double(frames - 1);
        EXPECT_LT(std::abs(s[c] - s[(frames - 1) * 2 + c]), 4 * meanStep) << "channel " << c;
        // No second of it drops out or blares.
        double quietest = 1, loudest = 0;
        for (int second = 0; second < int(wind->length()); ++second) {
            const double r = Rms(*wind, float(second), float(second + 1), c);
            quietest = std::min(quietest, r);
            loudest = std::max(loudest, r);
        }
        EXPECT_GT(quietest, 0.25 * loudest) << "channel " << c;
    }
    // Left and right are different noise: a wide bed, not a mono one panned.
    double lr = 0, ll = 0, rr = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        lr += double(s[i * 2]) * s[i * 2 + 1];
        ll += double(s[i * 2]) * s[i * 2];
        rr += double(s[i * 2 + 1]) * s[i * 2 + 1];
    }
    EXPECT_LT(std::abs(lr / std::sqrt(ll * rr)), 0.5);
}

}  // namespace
}  // namespace engine

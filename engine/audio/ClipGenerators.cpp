#include "engine/audio/ClipGenerators.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine::audiogen {
namespace {

constexpr float kTau = 2.f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

// xorshift32: white noise in [-1, 1] that is the same everywhere.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.f - 1.f;
    }

  private:
    std::uint32_t state_;
};

// One-pole low-pass; its complement gives a gentle high-pass.
class OnePole {
  public:
    void setCutoff(float hz) { a_ = 1.f - std::exp(-kTau * hz / kRate); }
    float lowpass(float x) { return y_ += a_ * (x - y_); }
    float highpass(float x) { return x - lowpass(x); }

  private:
    float a_ = 1.f, y_ = 0.f;
};

// RBJ biquad, enough for band-pass and steeper low-pass shaping.
class Biquad {
  public:
    static Biquad BandPass(float hz, float q) {
        const float w = kTau * hz / kRate, alpha = std::sin(w) / (2.f * q), a0 = 1.f + alpha;
        return Biquad(alpha / a0, 0.f, -alpha / a0, -2.f * std::cos(w) / a0, (1.f - alpha) / a0);
    }
    static Biquad LowPass(float hz, float q = 0.7071f) {
        const float w = kTau * hz / kRate, alpha = std::sin(w) / (2.f * q), c = std::cos(w);
        const float a0 = 1.f + alpha;
        return Biquad((1.f - c) / 2.f / a0, (1.f - c) / a0, (1.f - c) / 2.f / a0, -2.f * c / a0,
                      (1.f - alpha) / a0);
    }
    static Biquad HighPass(float hz, float q = 0.7071f) {
        const float w = kTau * hz / kRate, alpha = std::sin(w) / (2.f * q), c = std::cos(w);
        const float a0 = 1.f + alpha;
        return Biquad((1.f + c) / 2.f / a0, -(1.f + c) / a0, (1.f + c) / 2.f / a0, -2.f * c / a0,
                      (1.f - alpha) / a0);
    }
    float operator()(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

  private:
    Biquad(float b0, float b1, float b2, float a1, float a2)
        : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}
    float b0_, b1_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

std::size_t Frames(float seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// Attack then exponential decay with time constant `tau`; zero before `start`.
float Envelope(float t, float start, float attack, float tau) {
    if (t < start) return 0.f;
    const float u = t - start;
    const float rise = attack > 0.f ? std::min(1.f, u / attack) : 1.f;
    return rise * std::exp(-u / tau);
}

void Normalise(std::vector<float>& s, float peak) {
    float max = 0.f;
    for (float v : s) max = std::max(max, std::abs(v));
    if (max > 0.f)
        for (float& v : s) v *= peak / max;
}

// Short fades so no clip starts or ends on a step (an audible click).
void FadeEdges(std::vector<float>& s, int channels, float inSeconds, float outSeconds) {
    const std::size_t frames = s.size() / channels;
    const std::size_t in = std::min(frames, Frames(inSeconds));
    const std::size_t out = std::min(frames, Frames(outSeconds));
    for (std::size_t i = 0; i < in; ++i)
        for (int c = 0; c < channels; ++c) s[i * channels + c] *= float(i) / in;
    for (std::size_t i = 0; i < out; ++i)
        for (int c = 0; c < channels; ++c) s[(frames - 1 - i) * channels + c] *= float(i) / out;
}

// A struck metal part: a few inharmonic modes, each ringing down at its own rate.
struct Mode {
    float hz, amp, tau;
};
float Ring(const std::vector<Mode>& modes, float u) {
    if (u < 0.f) return 0.f;
    float sum = 0.f;
    for (const Mode& m : modes) sum += m.amp * std::exp(-u / m.tau) * std::sin(kTau * m.hz * u);
    return sum;
}

}  // namespace

AudioClipPtr Gunshot() {
    const std::size_t n = Frames(1.8f);
    std::vector<float> out(n);
    Noise noise(0x5EED01u);
    Biquad crackHp = Biquad::HighPass(2500.f);
    Biquad blastLp = Biquad::LowPass(1400.f);
    Biquad tailLp1 = Biquad::LowPass(520.f), tailLp2 = Biquad::LowPass(520.f);
    std::vector<float> blast(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float w = noise();
        // Supersonic crack: a few milliseconds of bright noise.
        const float crack = crackHp(w) * Envelope(t, 0.f, 0.0002f, 0.0018f) * 1.4f;
        // Muzzle blast: darker noise, quick bloom and decay.
        blast[i] = blastLp(w) * Envelope(t, 0.0008f, 0.001f, 0.055f) * 1.6f;
        // Low thump with a falling pitch, the weight of the report.
        const float thumpHz = 45.f + 70.f * std::exp(-t / 0.04f);
        const float thump = std::sin(kTau * thumpHz * t) * Envelope(t, 0.f, 0.002f, 0.09f) * 0.9f;
        // Rolling tail: low rumble swelling after the blast and dying slowly.
        const float tailEnv = Envelope(t, 0.03f, 0.12f, 0.45f);
        const float tail = tailLp2(tailLp1(w)) * tailEnv * 1.1f;
        out[i] = crack + blast[i] + thump + tail;
    }
    // Two echoes off distant trees: delayed, darker copies of the blast.
    const struct {
        float delay, gain, hz;
    } echoes[] = {{0.21f, 0.32f, 900.f}, {0.47f, 0.18f, 650.f}};
    for (const auto& e : echoes) {
        Biquad lp = Biquad::LowPass(e.hz);
        const std::size_t d = Frames(e.delay);
        for (std::size_t i = d; i < n; ++i) out[i] += lp(blast[i - d]) * e.gain;
    }
    for (float& v : out) v = std::tanh(v * 1.3f);  // a little saturation for punch
    Normalise(out, 0.95f);
    FadeEdges(out, 1, 0.f, 0.25f);
    return AudioClip::FromSamples("gen:gunshot", std::move(out), 1, kSampleRate);
}

AudioClipPtr Click() {
    const std::size_t n = Frames(0.04f);
    std::vector<float> out(n);
    Noise noise(0xC11Cu);
    Biquad body = Biquad::BandPass(3200.f, 6.f);
    Biquad low = Biquad::BandPass(1150.f, 4.f);
    const std::vector<Mode> tick = {{3150.f, 0.5f, 0.004f}, {5230.f, 0.3f, 0.0025f}};
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float burst = noise() * Envelope(t, 0.f, 0.0001f, 0.0012f);
        out[i] = body(burst) * 2.5f + low(burst) * 1.2f + Ring(tick, t) * 0.6f;
    }
    Normalise(out, 0.8f);
    FadeEdges(out, 1, 0.f, 0.01f);
    return AudioClip::FromSamples("gen:click", std::move(out), 1, kSampleRate);
}

AudioClipPtr BoltClack() {
    const std::size_t n = Frames(0.55f);
    std::vector<float> out(n);
    Noise noise(0xB017u);
    Biquad scrapeBp = Biquad::BandPass(2600.f, 2.5f);
    Biquad thunkLp = Biquad::LowPass(700.f);
    // The bolt going back rings lower and looser; going home it locks with a sharper clack.
    const std::vector<Mode> back = {{1240.f, 0.5f, 0.05f},
                                    {2170.f, 0.7f, 0.04f},
                                    {3390.f, 0.45f, 0.025f},
                                    {4810.f, 0.3f, 0.018f}};
    const std::vector<Mode> home = {{1460.f, 0.45f, 0.07f},
                                    {2630.f, 0.8f, 0.05f},
                                    {3980.f, 0.55f, 0.03f},
                                    {6150.f, 0.35f, 0.015f}};
    const float backAt = 0.045f, homeAt = 0.30f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float w = noise();
        // Metal sliding on metal between the two hits, loudest mid-stroke.
        float scrape = 0.f;
        if (t > 0.f && t < backAt) scrape += std::sin(std::numbers::pi_v<float> * t / backAt);
        if (t > 0.2f && t < homeAt)
            scrape += std::sin(std::numbers::pi_v<float> * (t - 0.2f) / 0.1f);
        const float hit =
            Envelope(t, backAt, 0.0003f, 0.004f) + Envelope(t, homeAt, 0.0002f, 0.003f);
        out[i] = scrapeBp(w) * scrape * 0.35f + Ring(back, t - backAt) * 0.8f +
                 Ring(home, t - homeAt) + thunkLp(w) * hit * 2.f + w * hit * 0.4f;
    }
    Normalise(out, 0.85f);
    FadeEdges(out, 1, 0.002f, 0.05f);
    return AudioClip::FromSamples("gen:bolt", std::move(out), 1, kSampleRate);
}

AudioClipPtr WindBed() {
    constexpr float kLoop = 12.f, kFade = 0.75f, kPreRoll = 1.f;
    const std::size_t loop = Frames(kLoop), fade = Frames(kFade), pre = Frames(kPreRoll);
    // Rendered a little past the loop so the end can be cross-faded into the start.
    const std::size_t total = loop + fade;
    std::vector<float> out(loop * 2);
    std::vector<float> channel(total);
    for (int c = 0; c < 2; ++c) {
        Noise noise(c == 0 ? 0xF0E57u : 0x77105u);
        OnePole brown, gustLp, flutter;
        brown.setCutoff(18.f);
        flutter.setCutoff(7.f);
        Biquad leavesHp = Biquad::HighPass(2800.f), leavesBp = Biquad::BandPass(5200.f, 0.9f);
        const float phase = c * 0.9f;
        float g = 0.f, shimmer = 0.f;
        for (std::size_t i = 0; i < total + pre; ++i) {
            // Gusts swell over seconds, so their level is worked out every 1.5 ms, not every
            // sample. Whole numbers of cycles per loop keep the swell periodic.
            if (i % 64 == 0) {
                const float t = (float(i) - float(pre)) / kRate;
                g = 0.55f + 0.22f * std::sin(kTau * 1.f * t / kLoop + phase) +
                    0.14f * std::sin(kTau * 3.f * t / kLoop + 2.1f + phase) +
                    0.06f * std::sin(kTau * 7.f * t / kLoop + 0.4f);
                gustLp.setCutoff(180.f + 520.f * g * g);
            }
            const float w = noise();
            const float rumble = gustLp.lowpass(brown.lowpass(w) * 9.f + w * 0.08f);
            const float flutterNow = flutter.lowpass(noise());
            if (i % 16 == 0) shimmer = 0.5f + 0.5f * std::tanh(flutterNow * 30.f);  // slow too
            const float leaves = leavesBp(leavesHp(w)) * g * g * shimmer * 0.22f;
            if (i >= pre) channel[i - pre] = rumble * (0.35f + 0.65f * g) + leaves;
        }
        // Equal-power cross-fade of the run-on into the head: the last loop sample flows into
        // the first exactly as the noise would have continued.
        for (std::size_t i = 0; i < fade; ++i) {
            const float x = float(i) / float(fade);
            const float in = std::sin(x * std::numbers::pi_v<float> / 2.f);
            const float outGain = std::cos(x * std::numbers::pi_v<float> / 2.f);
            channel[i] = channel[i] * in + channel[loop + i] * outGain;
        }
        for (std::size_t i = 0; i < loop; ++i) out[i * 2 + c] = channel[i];
    }
    // A distant bird twice per loop, quiet and off to one side, so the bed sounds alive.
    const struct { float at, pan, baseHz; } birds[] = {{2.6f, 0.75f, 3300.f}, {8.1f, 0.3f, 3900.f}};
    for (const auto& b : birds) {
        for (int chirp = 0; chirp < 3; ++chirp) {
            const float start = b.at + chirp * 0.13f;
            const std::size_t s0 = Frames(start), len = Frames(0.07f);
            float phase = 0.f;
            for (std::size_t i = 0; i < len && s0 + i < loop; ++i) {
                const float u = float(i) / float(len);
                phase += kTau * (b.baseHz + 1400.f * u) / kRate;
                const float v = std::sin(phase) * std::sin(std::numbers::pi_v<float> * u) * 0.05f;
                out[(s0 + i) * 2] += v * (1.f - b.pan);
                out[(s0 + i) * 2 + 1] += v * b.pan;
            }
        }
    }
    Normalise(out, 0.5f);
    return AudioClip::FromSamples("gen:wind", std::move(out), 2, kSampleRate);
}

const std::vector<std::string_view>& Names() {
    static const std::vector<std::string_view> names = {"gunshot", "click", "bolt", "wind"};
    return names;
}

AudioClipPtr Generate(std::string_view name) {
    if (name == "gunshot") return Gunshot();
    if (name == "click") return Click();
    if (name == "bolt") return BoltClack();
    if (name == "wind") return WindBed();
    return nullptr;
}

}  // namespace engine::audiogen

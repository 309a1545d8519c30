// Small signal-processing kit for the game's sounds: a seeded generator, noise colours, biquad
// filters, oscillators with envelopes, a room reverb, and the helpers that place, loop and scale
// buffers. Everything is float mono at 22,050 Hz; the same seed gives the same sound everywhere.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace snd {

inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265358979f;
using Buffer = std::vector<float>;

inline int samples(float seconds) { return static_cast<int>(std::lrint(seconds * kRate)); }

class Rng {
public:
    explicit Rng(uint32_t seed);
    uint32_t next();
    float unit();                      // [0, 1)
    float bipolar() { return unit() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int range(int lo, int hi);         // lo..hi inclusive

private:
    uint32_t state_;
};

// Roughly -3 dB per octave: the colour of wind and leaves.
class PinkNoise {
public:
    float next(Rng& rng);

private:
    float b0_ = 0, b1_ = 0, b2_ = 0;
};

// Direct-form biquad after the usual cookbook formulas; coefficients may change while it runs.
class Biquad {
public:
    static Biquad lowpass(float freq, float q = 0.7071f);
    static Biquad highpass(float freq, float q = 0.7071f);
    static Biquad bandpass(float freq, float q); // 0 dB at the centre
    void setLowpass(float freq, float q = 0.7071f);
    void setBandpass(float freq, float q);
    float process(float x);
    void run(Buffer& b);

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// Frequency and amplitude as functions of the time in seconds since the note began.
using Curve = std::function<float(float)>;

// A tone of duration seconds: the partials are multiples of the frequency with their gains.
Buffer tone(float duration, const Curve& freq, const Curve& amp, const std::vector<float>& partials = {1.0f});

// A struck note: inharmonic partials {ratio, gain, decay seconds} of a base frequency.
struct Partial {
    float ratio, gain, decay;
};
Buffer strike(float base, const std::vector<Partial>& partials, float duration, float attack = 0.002f);

// Envelopes.
float smoothstep(float e0, float e1, float x);
// 0 to 1 over attack, 1, then 1 to 0 over release, for a note of the given duration.
float attackRelease(float t, float duration, float attack, float release);

// Noise through a filter, with an amplitude curve.
Buffer noise(float duration, uint32_t seed, Biquad filter, const Curve& amp, bool pink = false);

// A smoothly wandering value in 0..1 that repeats exactly after period seconds (integer cycles of
// sines), so loop modulations join.
class PeriodicWander {
public:
    PeriodicWander(uint32_t seed, float period, int lowestCycles, int highestCycles);
    float at(float t) const;

private:
    struct Term {
        float cycles, phase, gain;
    };
    std::vector<Term> terms_;
    float period_;
    float norm_ = 1.0f;
};

// Adds src * gain at offset (samples); what falls outside dst is dropped.
void mixAt(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);
// The same, wrapped round the end of dst: for events of a loop.
void mixWrapped(Buffer& dst, const Buffer& src, int offset, float gain = 1.0f);
// Constant-power pan of a mono event into a stereo pair (-1 left to 1 right).
void mixPanned(Buffer& left, Buffer& right, const Buffer& src, int offset, float gain, float pan, bool wrap);

// A small room (parallel combs into all-passes). The result is dry + wet * reverb, longer by tail.
Buffer reverb(const Buffer& dry, float wet, float size, float damping, float tail);

// Folds the last fade samples of a buffer of length + fade over its first fade samples with an
// equal-power crossfade and returns length samples that repeat without a seam.
Buffer loopJoin(const Buffer& longer, int length, int fade);

float peak(const Buffer& b);
float rms(const Buffer& b);
void scale(Buffer& b, float gain);
void normalisePeak(Buffer& b, float target);
// Raised-cosine fades at both ends so a sound starts and stops at zero.
void fadeEdges(Buffer& b, float fadeIn, float fadeOut);
void trimTail(Buffer& b, float threshold);

} // namespace snd

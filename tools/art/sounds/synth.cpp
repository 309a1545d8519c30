/*
 * Builds mono float buffers from oscillators and noise, then filters, mixes, loops and levels
 * them. Sources return new buffers; the mixing functions add into buffers the caller has already
 * sized, and the level functions work in place. Filters, pink noise and reverb lines remember
 * earlier samples, so a signal must pass through them in time order. Randomness comes from an Rng
 * built on a seed the caller passes, so no generator state is shared between calls.
 */
#include "synth.h"

#include <algorithm>

namespace snd {

// ---- randomness ----

Rng::Rng(uint32_t seed) : state_(seed * 2654435761u ^ 0x9E3779B9u) {
    // Xorshift can never leave zero, and since the multiplier is odd exactly one seed lands there.
    if (state_ == 0) state_ = 1;
    for (int i = 0; i < 4; ++i) next();
}

uint32_t Rng::next() {
    uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
}

// Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and never
// rounds up to 1.
float Rng::unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

int Rng::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1));
}

float PinkNoise::next(Rng& rng) {
    // Three one-pole sections spread over the audible octaves.
    float white = rng.bipolar();
    // The nearer the pole is to 1, the longer the section remembers: about 425, 27 and 2 samples
    // here.
    b0_ = 0.99765f * b0_ + white * 0.0990460f;
    b1_ = 0.96300f * b1_ + white * 0.2965164f;
    b2_ = 0.57000f * b2_ + white * 1.0526913f;
    return (b0_ + b1_ + b2_ + white * 0.1848f) * 0.25f;
}

// ---- filters ----

namespace {
struct Coeffs {
    float b0, b1, b2, a1, a2;
};
Coeffs normalise(double b0, double b1, double b2, double a0, double a1, double a2) {
    return Coeffs{float(b0 / a0), float(b1 / a0), float(b2 / a0), float(a1 / a0), float(a2 / a0)};
}
// Stays below half the rate, where sin(w) and with it alpha would be zero and the poles would sit
// on the unit circle.
double clampFreq(float f) { return std::clamp(double(f), 10.0, kRate * 0.49); }
} // namespace

Biquad Biquad::lowpass(float freq, float q) {
    Biquad f;
    f.setLowpass(freq, q);
    return f;
}

Biquad Biquad::highpass(float freq, float q) {
    double w = 2.0 * M_PI * clampFreq(freq) / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    Coeffs c = normalise((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    Biquad f;
    f.b0_ = c.b0, f.b1_ = c.b1, f.b2_ = c.b2, f.a1_ = c.a1, f.a2_ = c.a2;
    return f;
}

Biquad Biquad::bandpass(float freq, float q) {
    Biquad f;
    f.setBandpass(freq, q);
    return f;
}

// Replaces the coefficients only. The delay state stays, so a cutoff can be swept in mid-signal
// without restarting the filter.
void Biquad::setLowpass(float freq, float q) {
    double w = 2.0 * M_PI * clampFreq(freq) / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    Coeffs c = normalise((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

void Biquad::setBandpass(float freq, float q) {
    double w = 2.0 * M_PI * clampFreq(freq) / kRate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    Coeffs c = normalise(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
    b0_ = c.b0, b1_ = c.b1, b2_ = c.b2, a1_ = c.a1, a2_ = c.a2;
}

float Biquad::process(float x) {
    // Transposed direct form II: well behaved when the coefficients move.
    float y = b0_ * x + z1_;
    // Needs the old z2_, so it must run before the next line.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void Biquad::run(Buffer& b) {
    for (float& x : b) x = process(x);
}

// ---- sources ----

Buffer tone(float duration, const Curve& freq, const Curve& amp, const std::vector<float>& partials) {
    Buffer out(static_cast<size_t>(std::max(0, samples(duration))));
    // The phase is accumulated, since sin(2 pi f t) would jump whenever the frequency curve moves.
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = freq(t);
        float s = 0.0f;
        for (size_t k = 0; k < partials.size(); ++k) {
            double fk = f * double(k + 1);
            // The limit is 9922.5 Hz: at 3000 Hz the multiples 3000, 6000 and 9000 sound and 12000
            // ends the loop, as later ones are higher still.
            if (fk >= kRate * 0.45) break; // nothing above the band
            s += partials[k] * static_cast<float>(std::sin(phase * double(k + 1)));
        }
        out[i] = s * amp(t);
        phase += 2.0 * M_PI * f / kRate;
        // Drops whole turns, so every integer multiple of the phase keeps its sine value while the
        // number stays small enough to be precise.
        if (phase > 2.0 * M_PI * 1024.0) phase -= 2.0 * M_PI * 1024.0;
    }
    return out;
}

Buffer strike(float base, const std::vector<Partial>& partials, float duration, float attack) {
    Buffer out(static_cast<size_t>(samples(duration)));
    for (const Partial& p : partials) {
        double f = base * p.ratio;
        // Skips rather than stops, because the ratios need not be in rising order.
        if (f >= kRate * 0.45) continue;
        double w = 2.0 * M_PI * f / kRate;
        for (size_t i = 0; i < out.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float env = std::exp(-t / p.decay) * std::min(1.0f, t / attack);
            out[i] += p.gain * env * static_cast<float>(std::sin(w * double(i)));
        }
    }
    // A note cut short while it still rings would click: its last stretch fades out.
    int n = int(out.size()), fade = std::min(n / 4, samples(0.1f));
    for (int i = 0; i < fade; ++i) out[size_t(n - 1 - i)] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(fade));
    return out;
}

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float attackRelease(float t, float duration, float attack, float release) {
    if (t < 0.0f || t > duration) return 0.0f;
    // A zero attack or release switches that side off. Where the two overlap they multiply: a 1 s
    // note with 1 s of each peaks at 0.5 * 0.5 = 0.25.
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0 ? std::min(1.0f, (duration - t) / release) : 1.0f;
    // Raised-cosine shapes: no corner at either end.
    return (0.5f - 0.5f * std::cos(kPi * a)) * (0.5f - 0.5f * std::cos(kPi * r));
}

Buffer noise(float duration, uint32_t seed, Biquad filter, const Curve& amp, bool pink) {
    Buffer out(static_cast<size_t>(samples(duration)));
    Rng rng(seed);
    PinkNoise p;
    for (size_t i = 0; i < out.size(); ++i) {
        float x = pink ? p.next(rng) * 3.0f : rng.bipolar();
        // The curve is applied after the filter, so the filter's memory does not smear the
        // envelope.
        out[i] = filter.process(x) * amp(static_cast<float>(i) / kRate);
    }
    return out;
}

PeriodicWander::PeriodicWander(uint32_t seed, float period, int lowestCycles, int highestCycles) : period_(period) {
    Rng rng(seed);
    float sum = 0.0f;
    for (int c = lowestCycles; c <= highestCycles; ++c) {
        // Slower cycles weigh more, and lowestCycles must be at least 1 because of the division.
        // The gain is drawn before the phase; swapping the draws would change the curve a seed
        // gives.
        float gain = 1.0f / static_cast<float>(c) * rng.range(0.5f, 1.0f);
        terms_.push_back({static_cast<float>(c), rng.range(0.0f, 2.0f * kPi), gain});
        sum += gain;
    }
    // Dividing by the sum of the gains keeps at() within 0..1. With no terms at() is a steady 0.5.
    norm_ = sum > 0 ? 1.0f / sum : 1.0f;
}

float PeriodicWander::at(float t) const {
    float v = 0.0f;
    for (const Term& term : terms_) v += term.gain * std::sin(2.0f * kPi * term.cycles * t / period_ + term.phase);
    return 0.5f + 0.5f * v * norm_;
}

// ---- placing ----

void mixAt(Buffer& dst, const Buffer& src, int offset, float gain) {
    for (size_t i = 0; i < src.size(); ++i) {
        long j = long(offset) + long(i);
        if (j >= 0 && j < long(dst.size())) dst[size_t(j)] += src[i] * gain;
    }
}

void mixWrapped(Buffer& dst, const Buffer& src, int offset, float gain) {
    if (dst.empty()) return;
    long n = long(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        // The remainder of a negative number is negative in C++, hence the added n: with n = 100,
        // position -5 becomes 95. A src longer than dst laps round and adds onto itself.
        long j = ((long(offset) + long(i)) % n + n) % n;
        dst[size_t(j)] += src[i] * gain;
    }
}

void mixPanned(Buffer& left, Buffer& right, const Buffer& src, int offset, float gain, float pan, bool wrap) {
    // Maps pan -1..1 to 0..pi/2. In the centre both sides get about 0.707 of the gain, and the
    // squares sum to the gain squared.
    float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    float gl = gain * std::cos(angle), gr = gain * std::sin(angle);
    if (wrap) {
        mixWrapped(left, src, offset, gl);
        mixWrapped(right, src, offset, gr);
    } else {
        mixAt(left, src, offset, gl);
        mixAt(right, src, offset, gr);
    }
}

namespace {
// A delay line that feeds its output back through a one-pole low-pass, so highs die sooner than
// lows. Damping nearer 1 darkens the tail; feedback must stay below 1 for it to decay.
class Comb {
public:
    Comb(int length, float feedback, float damping) : line_(size_t(std::max(1, length))), fb_(feedback), damp_(damping) {}
    float process(float x) {
        float y = line_[pos_];
        store_ = y * (1.0f - damp_) + store_ * damp_;
        line_[pos_] = x + store_ * fb_;
        pos_ = (pos_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float fb_, damp_, store_ = 0.0f;
};

// Smears each echo: an impulse leaves at once as -1, then as 1, 0.5, 0.25 and so on at multiples
// of the length.
class Allpass {
public:
    explicit Allpass(int length) : line_(size_t(std::max(1, length))) {}
    float process(float x) {
        float b = line_[pos_];
        float y = b - x;
        line_[pos_] = x + b * 0.5f;
        pos_ = (pos_ + 1) % line_.size();
        return y;
    }

private:
    std::vector<float> line_;
    size_t pos_ = 0;
};
} // namespace

Buffer reverb(const Buffer& dry, float wet, float size, float damping, float tail) {
    Buffer out(dry.size() + size_t(samples(tail)));
    static const int kCombs[] = {558, 594, 638, 678, 712, 754};
    // Open air rather than a hall: even the largest size dies away in about a second and a half.
    float feedback = 0.60f + 0.30f * std::clamp(size, 0.0f, 1.0f);
    std::vector<Comb> combs;
    // The differing lengths keep the echoes from coinciding. Size 0 shortens 558 to 334 samples,
    // size 1 stretches it to 669.
    for (int len : kCombs) combs.emplace_back(int(float(len) * (0.6f + 0.6f * size)), feedback, damping);
    Allpass a1(278), a2(220);
    for (size_t i = 0; i < out.size(); ++i) {
        float x = i < dry.size() ? dry[i] : 0.0f;
        float s = 0.0f;
        for (Comb& c : combs) s += c.process(x);
        s = a2.process(a1.process(s * (1.0f / 6.0f)));
        out[i] = x + wet * s;
    }
    return out;
}

Buffer loopJoin(const Buffer& longer, int length, int fade) {
    // longer must hold at least length samples, and fade must not exceed length.
    Buffer out(longer.begin(), longer.begin() + length);
    for (int i = 0; i < fade && length + i < int(longer.size()); ++i) {
        float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(fade);
        float gIn = std::sin(0.5f * kPi * t), gOut = std::cos(0.5f * kPi * t);
        // longer[length] is what naturally follows the last sample of the loop, so the loop
        // restarts there and slides over to its own beginning.
        out[size_t(i)] = longer[size_t(i)] * gIn + longer[size_t(length + i)] * gOut;
    }
    return out;
}

// ---- levels ----

float peak(const Buffer& b) {
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

float rms(const Buffer& b) {
    if (b.empty()) return 0.0f;
    double s = 0.0;
    for (float x : b) s += double(x) * x;
    return static_cast<float>(std::sqrt(s / double(b.size())));
}

void scale(Buffer& b, float gain) {
    for (float& x : b) x *= gain;
}

void normalisePeak(Buffer& b, float target) {
    float p = peak(b);
    if (p > 0.0f) scale(b, target / p);
}

void fadeEdges(Buffer& b, float fadeIn, float fadeOut) {
    int n = int(b.size());
    // Each fade is capped at the buffer's length; in a short buffer the two overlap and multiply.
    int fi = std::min(n, samples(fadeIn)), fo = std::min(n, samples(fadeOut));
    for (int i = 0; i < fi; ++i) b[size_t(i)] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(fi));
    for (int i = 0; i < fo; ++i) b[size_t(n - 1 - i)] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(fo));
}

void trimTail(Buffer& b, float threshold) {
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < threshold) --end;
    // Keeps about 10 ms after the last sample that reaches the threshold, and never lengthens the
    // buffer.
    b.resize(std::min(b.size(), end + size_t(samples(0.01f))));
}

} // namespace snd

// sea_sounds <output folder>
// The boat chase's sounds, synthesised: the outboard engine starting, idling and pulling hard in a
// turn, the waves lapping at the hull and rushing past the bow, the open sea's background, the
// chase won and the last seconds running out.
#include <cmath>
#include <cstdio>
#include <string>

#include "synth.h"
#include "tg/file_io.h"
#include "wav_file.h"

using namespace snd;

namespace {

bool write(const std::string& folder, const std::string& name, Buffer b, float level = 0.8f) {
    normalisePeak(b, level);
    std::string error;
    if (!tg::writeFile(folder + "/" + name, encodeWav16(toPcm16(b), 1, kRate), &error)) {
        std::fprintf(stderr, "sea_sounds: %s\n", error.c_str());
        return false;
    }
    return true;
}

Curve flat(float v) {
    return [v](float) { return v; };
}

// A two-stroke engine at a firing rate: pulses of filtered noise and a buzzing tone, made to loop.
Buffer engine(float rate, float seconds, uint32_t seed, float rough) {
    const int n = samples(seconds);
    Buffer b(size_t(n), 0.0f);
    Rng rng(seed);
    Biquad body = Biquad::lowpass(rate * 6.0f);
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        const float phase = std::fmod(t * rate, 1.0f);
        const float pulse = std::exp(-phase * 9.0f);
        const float hum = std::sin(2 * kPi * rate * t) * 0.5f + std::sin(4 * kPi * rate * t) * 0.25f;
        b[size_t(i)] = body.process(pulse * (rng.bipolar() * rough + 0.6f) + hum * 0.35f);
    }
    return b;
}

Buffer looped(Buffer longer, float seconds) { return loopJoin(longer, samples(seconds), samples(0.25f)); }

// Water against the hull: slow swells of low noise with small splashes.
Buffer waves(float seconds, uint32_t seed, float rush) {
    const int n = samples(seconds);
    Buffer b = noise(seconds, seed, Biquad::lowpass(500.0f + rush * 1500.0f), flat(1.0f), true);
    PeriodicWander swell(seed + 1, seconds, 2, 6);
    for (int i = 0; i < n; ++i) b[size_t(i)] *= 0.25f + 0.75f * swell.at(float(i) / kRate);
    Rng rng(seed + 2);
    for (int k = 0; k < int(seconds * (2 + rush * 6)); ++k) {
        const float d = 0.15f + rng.unit() * 0.3f;
        Buffer s = noise(d, seed + 10 + uint32_t(k), Biquad::bandpass(900.0f + rng.unit() * 2500.0f, 0.9f),
                         [d](float t) { return std::sin(std::min(t / d, 1.0f) * kPi); });
        mixWrapped(b, s, int(rng.unit() * float(n)), 0.35f + rush * 0.3f);
    }
    return b;
}

Buffer gull(float pitch) {
    Buffer b = tone(0.45f, [pitch](float t) { return pitch * (1.3f - 0.5f * t / 0.45f); },
                    [](float t) { return attackRelease(t, 0.45f, 0.02f, 0.2f); }, {1.0f, 0.5f, 0.3f, 0.15f});
    Biquad bp = Biquad::bandpass(pitch * 1.5f, 1.0f);
    bp.run(b);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sea_sounds <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    bool ok = true;

    // Se_start.wav: the starter cranks, the engine coughs twice and catches.
    {
        Buffer b(size_t(samples(1.6f)), 0.0f);
        for (int k = 0; k < 5; ++k)
            mixAt(b, noise(0.09f, 40 + uint32_t(k), Biquad::bandpass(300.0f, 1.5f), [](float t) { return std::exp(-t * 25.0f); }),
                  samples(0.12f * float(k)), 0.8f);
        Buffer catchUp = engine(18.0f, 0.9f, 41, 0.5f);
        for (size_t i = 0; i < catchUp.size(); ++i) catchUp[i] *= std::min(1.0f, float(i) / float(samples(0.3f)));
        mixAt(b, catchUp, samples(0.65f), 1.0f);
        fadeEdges(b, 0.005f, 0.1f);
        ok = write(out, "se_start.wav", b) && ok;
    }
    ok = write(out, "se_eng1.wav", looped(engine(16.0f, 2.25f, 42, 0.3f), 2.0f), 0.5f) && ok;
    ok = write(out, "se_eng2.wav", looped(engine(22.0f, 2.25f, 43, 0.45f), 2.0f), 0.6f) && ok;
    ok = write(out, "se_wv1.wav", looped(waves(6.25f, 44, 0.0f), 6.0f), 0.45f) && ok;
    ok = write(out, "se_wv2.wav", looped(waves(4.25f, 45, 1.0f), 4.0f), 0.5f) && ok;
    // Se_bkg.wav: the wind over the open sea and far gulls.
    {
        Buffer b = noise(10.25f, 46, Biquad::bandpass(700.0f, 0.5f), flat(0.4f), true);
        PeriodicWander gust(47, 10.25f, 1, 4);
        for (size_t i = 0; i < b.size(); ++i) b[i] *= 0.4f + 0.6f * gust.at(float(i) / kRate);
        mixWrapped(b, gull(1500.0f), samples(2.0f), 0.25f);
        mixWrapped(b, gull(1700.0f), samples(2.5f), 0.2f);
        mixWrapped(b, gull(1400.0f), samples(7.1f), 0.22f);
        ok = write(out, "se_bkg.wav", loopJoin(b, samples(10.0f), samples(0.25f)), 0.4f) && ok;
    }
    // Se_win.wav: a ship's bell and a rising fanfare of three notes.
    {
        Buffer b(size_t(samples(2.2f)), 0.0f);
        const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
        for (int k = 0; k < 4; ++k) {
            const float d = k == 3 ? 1.2f : 0.3f;
            mixAt(b, tone(d, flat(notes[k]), [d](float t) { return attackRelease(t, d, 0.01f, d * 0.5f); }, {1.0f, 0.5f, 0.3f, 0.2f, 0.1f}),
                  samples(0.22f * float(k)), 0.6f);
        }
        mixAt(b, strike(880.0f, {{1.0f, 1.0f, 0.8f}, {2.76f, 0.3f, 0.4f}, {5.4f, 0.1f, 0.2f}}, 1.4f), 0, 0.4f);
        ok = write(out, "se_win.wav", reverb(b, 0.25f, 0.6f, 0.4f, 0.5f)) && ok;
    }
    // Se_lose.wav: the last seconds: a loop of two short warning beeps a second.
    {
        Buffer b(size_t(samples(1.0f)), 0.0f);
        for (int k = 0; k < 2; ++k)
            mixAt(b, tone(0.12f, flat(k ? 740.0f : 988.0f), [](float t) { return attackRelease(t, 0.12f, 0.005f, 0.03f); }, {1.0f, 0.3f}),
                  samples(0.25f * float(k)), 0.7f);
        ok = write(out, "se_lose.wav", b, 0.6f) && ok;
    }
    return ok ? 0 : 1;
}

// talks_sounds <output folder>
// The sounds of the talks and the offices, synthesised: each room's looping hum (a clock and the
// street for the timber office, air conditioning and a quiet city for the foundation, the bank's
// marble hall), the rooms' odd sounds (papers, a cough, a pen, a phone, steps), the chime of a
// winning question, and the offices' keyboards, printer and kettle.
#include <cmath>
#include <cstdio>
#include <string>

#include "synth.h"
#include "tg/file_io.h"
#include "wav_file.h"

using namespace snd;

namespace {

// The buffer comes in by value because its peak is scaled to level here. The gains inside the
// builders below therefore set the balance between a sound's parts, and the loudness of the file
// comes from level. The samples go out as one channel of 16-bit audio at kRate.
bool write(const std::string& folder, const std::string& name, Buffer b, float level = 0.8f) {
    normalisePeak(b, level);
    std::string error;
    if (!tg::writeFile(folder + "/" + name, encodeWav16(toPcm16(b), 1, kRate), &error)) {
        std::fprintf(stderr, "talks_sounds: %s\n", error.c_str());
        return false;
    }
    return true;
}

// A room's bed of filtered noise that joins without a seam, with ticks every second when asked.
Buffer hum(uint32_t seed, float centre, float q, bool clock, float seconds = 6.0f) {
    // The noise is made 0.4 s longer than the loop, 6.4 s for a 6 s hum, so that loopJoin has a
    // spare stretch as long as the fade to blend with.
    const int n = samples(seconds), fade = samples(0.4f);
    Buffer longer = noise(seconds + 0.4f, seed, Biquad::bandpass(centre, q), [](float) { return 0.35f; }, true);
    Buffer low = noise(seconds + 0.4f, seed + 1, Biquad::lowpass(220.0f), [](float) { return 0.5f; }, true);
    mixAt(longer, low, 0, 0.6f);
    Buffer out = loopJoin(longer, n, fade);
    // Ticks go in after the join, so the crossfade cannot blur or double one. Even seconds use
    // 2600 Hz and odd ones 3100 Hz; with 6 seconds the loop ends on the high tick and starts again
    // on the low one, while an odd length would put two low ticks together at the seam.
    if (clock)
        for (int s = 0; s < int(seconds); ++s) {
            Buffer tick = noise(0.02f, seed + 10 + uint32_t(s), Biquad::bandpass(s % 2 ? 3100.0f : 2600.0f, 3.0f),
                                [](float t) { return std::exp(-t * 300.0f); });
            mixWrapped(out, tick, samples(float(s)), 2.5f);
        }
    return out;
}

Buffer rustle(uint32_t seed) {
    // The sine swings the loudness between 0.2 and 1.0 about six times a second, which breaks the
    // steady noise into separate crackles.
    return noise(0.7f, seed, Biquad::bandpass(2400.0f, 0.8f), [](float t) { return attackRelease(t, 0.7f, 0.05f, 0.3f) * (0.6f + 0.4f * std::sin(t * 40)); });
}

// Two bursts 0.25 s apart, the second centred higher, at 750 Hz instead of 600. It ends at 0.43 s,
// inside the 0.6 s buffer.
Buffer cough(uint32_t seed) {
    Buffer out(size_t(samples(0.6f)), 0.0f);
    for (int i = 0; i < 2; ++i)
        mixAt(out, noise(0.18f, seed + uint32_t(i), Biquad::bandpass(600.0f + float(i) * 150, 1.2f), [](float t) { return std::exp(-t * 18.0f); }),
              samples(0.25f * float(i)));
    return out;
}

// Nine scratches 0.09 s apart, with gains alternating between 0.6 and 0.9 like strokes back and
// forth. The last runs from 0.72 to 0.78 s, so more strokes need a longer buffer.
Buffer pen(uint32_t seed) {
    Buffer out(size_t(samples(0.9f)), 0.0f);
    for (int i = 0; i < 9; ++i)
        mixAt(out, noise(0.06f, seed + uint32_t(i), Biquad::bandpass(4200.0f, 2.0f), [](float t) { return std::exp(-t * 40.0f); }),
              samples(0.09f * float(i)), 0.6f + 0.3f * float(i % 2));
    return out;
}

// Takes no seed, so the three rooms that use it get the same ring. The pitch wavers 40 Hz either
// side of 1320 about 19 times a second, and the second burst ends at 1.0 s, leaving quiet before
// the buffer ends.
Buffer ring() {
    Buffer out(size_t(samples(1.4f)), 0.0f);
    for (int i = 0; i < 2; ++i)
        mixAt(out, tone(0.4f, [](float t) { return 1320.0f + 40.0f * std::sin(t * 120); }, [](float t) { return attackRelease(t, 0.4f, 0.01f, 0.05f); },
                        {1.0f, 0.4f}),
              samples(0.6f * float(i)), 0.5f);
    return out;
}

// Four thuds 0.38 s apart that fade as if walking away: gains 1.0, 0.85, 0.7 and 0.55. A seventh
// would reach 0.1 and an eighth would turn negative.
Buffer steps(uint32_t seed) {
    Buffer out(size_t(samples(1.6f)), 0.0f);
    for (int i = 0; i < 4; ++i)
        mixAt(out, noise(0.09f, seed + uint32_t(i), Biquad::lowpass(700.0f), [](float t) { return std::exp(-t * 45.0f); }),
              samples(0.38f * float(i)), 1.0f - 0.15f * float(i));
    return reverb(out, 0.4f, 0.7f, 0.4f, 0.4f);
}

// Three rising notes of a G major chord, each starting 0.12 s after the one before, so they
// overlap. The last spans 0.24 to 0.94 s and just fits the one second buffer.
Buffer chime() {
    Buffer out(size_t(samples(1.0f)), 0.0f);
    const float notes[3] = {784.0f, 988.0f, 1175.0f};
    for (int i = 0; i < 3; ++i) {
        const float f = notes[i];
        mixAt(out, strike(f, {{1.0f, 1.0f, 0.6f}, {2.76f, 0.3f, 0.2f}, {5.4f, 0.1f, 0.1f}}, 0.7f), samples(0.12f * float(i)), 0.6f);
    }
    return reverb(out, 0.3f, 0.5f, 0.5f, 0.3f);
}

Buffer keys(uint32_t seed) {
    Buffer out(size_t(samples(1.2f)), 0.0f);
    Rng rng(seed);
    for (int i = 0; i < 14; ++i)
        mixAt(out, noise(0.025f, seed + uint32_t(i), Biquad::bandpass(rng.range(2500.0f, 3800.0f), 2.5f), [](float t) { return std::exp(-t * 200.0f); }),
              samples(0.07f * float(i) + rng.range(0.0f, 0.03f)), rng.range(0.5f, 1.0f));
    return out;
}

Buffer printer(uint32_t seed) {
    return noise(1.4f, seed, Biquad::bandpass(900.0f, 1.5f), [](float t) { return attackRelease(t, 1.4f, 0.1f, 0.2f) * (0.6f + 0.4f * std::sin(t * 60)); });
}

// Noise swells over 0.9 s, and the whistle enters halfway, at 0.8 s. It lasts 0.8 s, rising from
// 2100 to 2340 Hz, and so ends together with the noise at 1.6 s.
Buffer kettle(uint32_t seed) {
    Buffer out = noise(1.6f, seed, Biquad::bandpass(3000.0f, 4.0f), [](float t) { return attackRelease(t, 1.6f, 0.9f, 0.3f); });
    mixAt(out, tone(0.8f, [](float t) { return 2100.0f + t * 300; }, [](float t) { return attackRelease(t, 0.8f, 0.3f, 0.2f) * 0.3f; }), samples(0.8f));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talks_sounds <output folder>\n");
        return 2;
    }
    const std::string o = argv[1];
    // In the lines that follow, write stands before "&& ok", so a failed file does not stop the
    // later ones from being tried; the other way round, the short circuit would skip them. One
    // failure still makes the exit code 1.
    bool ok = write(o, "qul_bkg.wav", hum(101, 500.0f, 0.6f, true), 0.35f);
    ok = write(o, "qul_1.wav", rustle(111), 0.5f) && ok;
    ok = write(o, "qul_2.wav", cough(112), 0.5f) && ok;
    ok = write(o, "qul_3.wav", pen(113), 0.45f) && ok;
    ok = write(o, "yrw_bkg.wav", hum(201, 1200.0f, 0.5f, false), 0.3f) && ok;
    ok = write(o, "yrw_1.wav", rustle(211), 0.5f) && ok;
    ok = write(o, "yrw_2.wav", ring(), 0.4f) && ok;
    ok = write(o, "yrw_3.wav", steps(213), 0.5f) && ok;
    ok = write(o, "yrw_4.wav", pen(214), 0.45f) && ok;
    ok = write(o, "osn_bkg.wav", reverb(hum(301, 350.0f, 0.7f, true), 0.3f, 0.9f, 0.3f, 0.0f), 0.35f) && ok;
    ok = write(o, "osn_1.wav", steps(311), 0.55f) && ok;
    ok = write(o, "osn_2.wav", cough(312), 0.5f) && ok;
    ok = write(o, "osn_3.wav", rustle(313), 0.5f) && ok;
    ok = write(o, "osn_4.wav", ring(), 0.4f) && ok;
    ok = write(o, "osn_5.wav", pen(315), 0.45f) && ok;
    ok = write(o, "talk_win.wav", chime(), 0.7f) && ok;
    ok = write(o, "of_bkg.wav", hum(401, 800.0f, 0.5f, false), 0.3f) && ok;
    ok = write(o, "of_1.wav", keys(411), 0.5f) && ok;
    ok = write(o, "of_2.wav", printer(412), 0.45f) && ok;
    ok = write(o, "of_3.wav", ring(), 0.4f) && ok;
    ok = write(o, "of_4.wav", rustle(414), 0.5f) && ok;
    ok = write(o, "of_5.wav", kettle(415), 0.4f) && ok;
    ok = write(o, "of_6.wav", steps(416), 0.5f) && ok;
    return ok ? 0 : 1;
}

// Makes the game's 25 sounds as 16-bit PCM WAVs at 22,050 Hz: the interface's clicks and chimes,
// four seamless stereo ambience loops (forest, brook, village meadow with birds, wind over the
// taiga) with their short spot sounds, and the mascot's five spoken lines, which the speech
// synthesiser says and this tool converts.
//
//   sound_art <out-dir> [--espeak <program>] [--plot <png-dir>] [--verbose]
//
// Without --espeak the mascot's lines are replaced by a short friendly chime, so the set is whole.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plot.h"
#include "synth.h"
#include "tg/file_io.h"
#include "wav_file.h"

extern char** environ;

namespace {

using namespace snd;

struct Sound {
    Buffer left, right; // right empty for a mono sound
    bool stereo() const { return !right.empty(); }
};

Sound mono(Buffer b) { return Sound{std::move(b), {}}; }

// Ambience loops last this long and are made longer by the crossfade that joins their ends.
constexpr float kLoopSeconds = 10.0f;
constexpr float kLoopFade = 1.0f;

Buffer lowpassed(Buffer b, float f) {
    Biquad lp = Biquad::lowpass(f);
    lp.run(b);
    return b;
}

Buffer highpassed(Buffer b, float f) {
    Biquad hp = Biquad::highpass(f);
    hp.run(b);
    return b;
}

// A frequency glide from f0 to f1 over the note, eased at both ends.
Curve glide(float f0, float f1, float duration) {
    return [=](float t) { return f0 + (f1 - f0) * smoothstep(0.0f, duration, t); };
}

Curve envelope(float duration, float attack, float release) {
    return [=](float t) { return attackRelease(t, duration, attack, release); };
}

// A soft, fast-decaying noise burst: the contact of a mallet, a beak or an axe.
Buffer burst(float duration, uint32_t seed, Biquad filter, float decay) {
    return noise(duration, seed, filter, [=](float t) { return std::exp(-t / decay); });
}

// ---- instruments of the interface ----

// A tuned bar: fundamental, the fourth partial of a marimba bar and a faint tenth, and the mallet.
Buffer marimba(float f, float duration, uint32_t seed) {
    Buffer b = strike(f, {{1.0f, 1.0f, 0.30f}, {3.93f, 0.22f, 0.05f}, {9.2f, 0.05f, 0.015f}}, duration, 0.0008f);
    mixAt(b, burst(0.006f, seed, Biquad::bandpass(f * 3.0f, 1.5f), 0.0015f), 0, 0.6f);
    return b;
}

// A small bell with its inharmonic partials.
Buffer bell(float f, float duration) {
    return strike(f,
                  {{1.0f, 1.0f, 0.55f}, {2.0f, 0.28f, 0.35f}, {2.76f, 0.30f, 0.22f}, {5.40f, 0.12f, 0.10f},
                   {8.93f, 0.05f, 0.05f}},
                  duration, 0.001f);
}

// Vibraphone bars with a gentle tremolo.
Buffer vibes(float f, float duration, float tremolo) {
    Buffer b = strike(f, {{1.0f, 1.0f, 0.8f}, {4.0f, 0.18f, 0.2f}, {10.0f, 0.04f, 0.05f}}, duration, 0.0015f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = float(i) / kRate;
        b[i] *= 1.0f - 0.22f * (0.5f - 0.5f * std::cos(2.0f * kPi * tremolo * t));
    }
    return b;
}

Buffer finish(Buffer b, float level, float fadeOut) {
    trimTail(b, 1e-3f * peak(b));
    fadeEdges(b, 0.0005f, fadeOut);
    normalisePeak(b, level);
    return b;
}

// checkvol.wav: the volume slider's sample, a clear bell on A.
Sound checkVolume() {
    Buffer b = bell(880.0f, 0.9f);
    mixAt(b, marimba(440.0f, 0.6f, 7), 0, 0.35f);
    return mono(finish(b, 0.7f, 0.08f));
}

// btn_cmn.wav: the buttons' click, a short wooden tick.
Sound buttonClick() {
    Buffer b = strike(1150.0f, {{1.0f, 1.0f, 0.010f}, {2.31f, 0.45f, 0.006f}, {4.05f, 0.25f, 0.003f}}, 0.05f, 0.0003f);
    mixAt(b, burst(0.004f, 16, Biquad::bandpass(3600.0f, 1.2f), 0.0008f), 0, 0.5f);
    b = highpassed(b, 180.0f);
    return mono(finish(b, 0.55f, 0.008f));
}

// btn_acc.wav: a deal accepted or stopped, two bright bell notes like coins.
Sound buttonAccept() {
    Buffer b(size_t(samples(0.8f)));
    mixAt(b, bell(1318.5f, 0.7f), 0);
    mixAt(b, bell(1975.5f, 0.7f), samples(0.075f), 0.8f);
    mixAt(b, marimba(659.3f, 0.4f, 17), 0, 0.3f);
    return mono(finish(b, 0.6f, 0.1f));
}

// btn_ofc.wav: into and out of the office, a soft swish carrying a rising major arpeggio.
Sound buttonOffice() {
    const float d = 0.5f;
    Buffer swish(size_t(samples(d)));
    Rng rng(18);
    PinkNoise pink;
    Biquad bp;
    for (size_t i = 0; i < swish.size(); ++i) {
        float t = float(i) / kRate, u = t / d;
        if (i % 16 == 0) bp.setBandpass(500.0f + 2200.0f * std::sin(kPi * u), 1.4f);
        swish[i] = bp.process(pink.next(rng) * 3.0f) * std::pow(std::sin(kPi * u), 2.0f);
    }
    Buffer b(size_t(samples(1.1f)));
    mixAt(b, swish, 0, 0.5f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int k = 0; k < 4; ++k) mixAt(b, marimba(notes[k], 0.8f, 180 + uint32_t(k)), samples(0.08f + 0.07f * k), 0.8f);
    b = reverb(b, 0.18f, 0.4f, 0.5f, 0.3f);
    return mono(finish(b, 0.6f, 0.15f));
}

// msg.wav: a message arrives, three rising vibraphone notes that ask for attention.
Sound messageChime() {
    Buffer b(size_t(samples(1.4f)));
    mixAt(b, vibes(783.99f, 1.2f, 5.5f), 0);
    mixAt(b, vibes(1046.5f, 1.1f, 5.5f), samples(0.13f), 0.9f);
    mixAt(b, vibes(1318.5f, 1.0f, 5.5f), samples(0.26f), 0.85f);
    b = reverb(b, 0.15f, 0.5f, 0.5f, 0.4f);
    return mono(finish(b, 0.65f, 0.25f));
}

// ---- birds ----

// One note: a frequency glide with a slight vibrato, almost a pure whistle.
Buffer birdNote(float f0, float f1, float duration, float vibratoHz = 0.0f, float vibratoDepth = 0.0f) {
    Curve g = glide(f0, f1, duration);
    return tone(
        duration, [=](float t) { return g(t) + vibratoDepth * std::sin(2.0f * kPi * vibratoHz * t); },
        envelope(duration, std::min(0.006f, duration * 0.3f), std::min(0.012f, duration * 0.4f)), {1.0f, 0.07f});
}

// A short call of a small bird, in one of a few styles, for the ambience beds.
Buffer birdCall(Rng& rng, int style) {
    Buffer out;
    auto append = [&out](const Buffer& note, float gap) {
        out.insert(out.end(), note.begin(), note.end());
        out.insert(out.end(), size_t(samples(gap)), 0.0f);
    };
    float base = rng.range(2600.0f, 4200.0f);
    switch (style) {
    case 0: { // "chip chip": two or three short downward notes
        int n = rng.range(2, 3);
        for (int k = 0; k < n; ++k) append(birdNote(base * 1.25f, base * 0.9f, rng.range(0.035f, 0.05f)), rng.range(0.06f, 0.1f));
        break;
    }
    case 1: { // a trill of quick repeated notes
        int n = rng.range(6, 11);
        float d = rng.range(0.018f, 0.026f);
        for (int k = 0; k < n; ++k) append(birdNote(base * 1.15f, base * 0.85f, d), d * 0.6f);
        break;
    }
    case 2: { // a rising whistle answered by a falling one
        append(birdNote(base * 0.8f, base * 1.1f, rng.range(0.12f, 0.18f), 24.0f, 60.0f), 0.05f);
        append(birdNote(base * 1.05f, base * 0.75f, rng.range(0.09f, 0.14f)), 0.0f);
        break;
    }
    default: { // a twitter of swallows: uneven quick notes up and down
        int n = rng.range(5, 8);
        for (int k = 0; k < n; ++k) {
            float a = base * rng.range(0.8f, 1.3f), b = base * rng.range(0.8f, 1.3f);
            append(birdNote(a, b, rng.range(0.025f, 0.06f)), rng.range(0.015f, 0.05f));
        }
        break;
    }
    }
    return out;
}

// Scatters bird calls over a loop, one in each of count equal stretches so the birds never fall
// silent for long, each placed wrapped so that calls near the end continue at the start.
void scatterBirds(Buffer& left, Buffer& right, uint32_t seed, int count, float gainLo, float gainHi, float wet,
                  const std::vector<int>& styles) {
    Rng rng(seed);
    for (int k = 0; k < count; ++k) {
        Buffer call = birdCall(rng, styles[size_t(rng.range(0, int(styles.size()) - 1))]);
        call = reverb(call, wet, 0.7f, 0.45f, 0.5f);
        int stretch = int(left.size()) / count;
        int at = stretch * k + rng.range(0, stretch - 1);
        mixPanned(left, right, call, at, rng.range(gainLo, gainHi), rng.range(-0.8f, 0.8f), true);
    }
}

// ---- ambience loops ----

// Unit-variance slow noise (below about cutoff Hz), for rustle and surface flicker.
Buffer flicker(size_t n, uint32_t seed, float cutoff) {
    Buffer b(n);
    Rng rng(seed);
    Biquad a = Biquad::lowpass(cutoff), c = Biquad::lowpass(cutoff);
    for (float& x : b) x = c.process(a.process(rng.bipolar()));
    float r = rms(b);
    if (r > 0) scale(b, 1.0f / r);
    return b;
}

// Brings a loop to the level of the other beds.
Sound levelled(Sound s, float targetRms) {
    float r = std::max(rms(s.left), rms(s.right));
    if (r > 0) {
        scale(s.left, targetRms / r);
        scale(s.right, targetRms / r);
    }
    float p = std::max(peak(s.left), peak(s.right));
    if (p > 0.9f) {
        scale(s.left, 0.9f / p);
        scale(s.right, 0.9f / p);
    }
    return s;
}

// map3_fbk.wav: the forest, leaves in a breeze over a low murmur, with birds far off.
Sound forestLoop() {
    const int length = samples(kLoopSeconds), total = length + samples(kLoopFade);
    PeriodicWander breeze(61, kLoopSeconds, 1, 4);
    Sound s;
    for (int ch = 0; ch < 2; ++ch) {
        Rng rng(600 + uint32_t(ch));
        PinkNoise pink;
        Biquad hp = Biquad::highpass(300.0f), lp = Biquad::lowpass(2800.0f), low = Biquad::lowpass(160.0f);
        Buffer rustle = flicker(size_t(total), 610 + uint32_t(ch), 9.0f);
        Buffer raw(static_cast<size_t>(total));
        for (int i = 0; i < total; ++i) {
            float t = float(i) / kRate + 0.35f * float(ch);
            float g = 0.3f + 0.7f * std::pow(breeze.at(t), 1.5f);
            float leaves = lp.process(hp.process(pink.next(rng) * 3.0f)) * g * std::max(0.3f, 0.8f + 0.3f * rustle[size_t(i)]);
            float murmur = low.process(rng.bipolar()) * 0.9f;
            raw[size_t(i)] = leaves + murmur;
        }
        (ch ? s.right : s.left) = loopJoin(raw, length, samples(kLoopFade));
    }
    s = levelled(std::move(s), 0.07f);
    scatterBirds(s.left, s.right, 62, 9, 0.12f, 0.25f, 0.5f, {0, 1, 2});
    return levelled(std::move(s), 0.08f);
}

// A gas bubble in a brook: a short sine whose pitch rises as it rings out.
Buffer bubble(Rng& rng) {
    float f0 = 320.0f * std::pow(2.0f, rng.range(0.0f, 2.9f));
    float d = rng.range(0.012f, 0.04f) * std::sqrt(800.0f / f0) + 0.006f;
    float rise = rng.range(0.3f, 0.8f);
    Buffer b = tone(
        d * 1.6f, [=](float t) { return f0 * (1.0f + rise * t / d); },
        [=](float t) { return std::min(1.0f, t / 0.0006f) * std::exp(-t / (d * 0.3f)); });
    scale(b, std::sqrt(500.0f / f0) * rng.range(0.3f, 1.0f));
    return b;
}

// map3_sbk.wav: water, a brook babbling over stones with a soft wash beneath.
Sound waterLoop() {
    const int length = samples(kLoopSeconds), total = length + samples(kLoopFade);
    PeriodicWander swell(71, kLoopSeconds, 1, 3);
    Sound s;
    for (int ch = 0; ch < 2; ++ch) {
        Rng rng(700 + uint32_t(ch));
        Biquad bp = Biquad::bandpass(900.0f, 0.6f), lp = Biquad::lowpass(2600.0f), low = Biquad::lowpass(110.0f);
        Buffer surface = flicker(size_t(total), 710 + uint32_t(ch), 6.0f);
        Buffer raw(static_cast<size_t>(total));
        for (int i = 0; i < total; ++i) {
            float t = float(i) / kRate;
            float wash = lp.process(bp.process(rng.bipolar())) * (0.6f + 0.4f * swell.at(t)) *
                         std::max(0.2f, 1.0f + 0.3f * surface[size_t(i)]);
            raw[size_t(i)] = wash * 0.25f + low.process(rng.bipolar()) * 0.5f;
        }
        Buffer bed = loopJoin(raw, length, samples(kLoopFade));
        // Bubbles come in little clusters, as water tumbles over a stone.
        Rng br(720 + uint32_t(ch));
        int clusters = int(kLoopSeconds * 34.0f);
        for (int c = 0; c < clusters; ++c) {
            int at = br.range(0, length - 1);
            int n = br.range(1, 5);
            for (int k = 0; k < n; ++k) mixWrapped(bed, bubble(br), at + br.range(0, samples(0.06f)), 0.5f);
        }
        (ch ? s.right : s.left) = std::move(bed);
    }
    return levelled(std::move(s), 0.08f);
}

// The chirps of a cricket: pulses of a high carrier, a fixed number per loop so the loop repeats.
void addCricket(Buffer& left, Buffer& right, float carrier, int chirps, int pulses, float gain, float pan) {
    const float period = kLoopSeconds / float(chirps);
    Buffer pulse = tone(0.014f, [=](float) { return carrier; }, envelope(0.014f, 0.003f, 0.006f), {1.0f, 0.1f});
    for (int c = 0; c < chirps; ++c)
        for (int p = 0; p < pulses; ++p)
            mixPanned(left, right, pulse, samples(period * float(c) + 0.024f * float(p)), gain, pan, true);
}

// map3_pbk.wav: birds in the meadows by the villages, crickets and a light breeze.
Sound meadowLoop() {
    const int length = samples(kLoopSeconds), total = length + samples(kLoopFade);
    PeriodicWander breeze(81, kLoopSeconds, 1, 3);
    Sound s;
    for (int ch = 0; ch < 2; ++ch) {
        Rng rng(800 + uint32_t(ch));
        PinkNoise pink;
        Biquad lp = Biquad::lowpass(900.0f), hp = Biquad::highpass(90.0f);
        Buffer raw(static_cast<size_t>(total));
        for (int i = 0; i < total; ++i) {
            float t = float(i) / kRate + 0.5f * float(ch);
            raw[size_t(i)] = lp.process(hp.process(pink.next(rng) * 3.0f)) * (0.35f + 0.65f * breeze.at(t));
        }
        (ch ? s.right : s.left) = loopJoin(raw, length, samples(kLoopFade));
    }
    s = levelled(std::move(s), 0.035f);
    addCricket(s.left, s.right, 4400.0f, 20, 3, 0.05f, -0.45f);
    addCricket(s.left, s.right, 4950.0f, 16, 4, 0.03f, 0.55f);
    scatterBirds(s.left, s.right, 82, 16, 0.08f, 0.2f, 0.25f, {0, 1, 2, 3});
    return levelled(std::move(s), 0.075f);
}

// map1_sbk.wav: wind over the taiga, seen from high above: gusts with a faint whistle.
Sound windLoop() {
    const int length = samples(kLoopSeconds), total = length + samples(1.5f);
    PeriodicWander gust(91, kLoopSeconds, 1, 5), eddy(92, kLoopSeconds, 4, 12);
    Sound s;
    for (int ch = 0; ch < 2; ++ch) {
        Rng rng(900 + uint32_t(ch));
        Biquad body, whistle, low = Biquad::lowpass(90.0f);
        Buffer raw(static_cast<size_t>(total));
        for (int i = 0; i < total; ++i) {
            float t = float(i) / kRate + 0.4f * float(ch);
            float g = gust.at(t), e = eddy.at(t + 1.3f * float(ch));
            if (i % 16 == 0) {
                body.setBandpass(260.0f + 700.0f * g, 0.8f);
                whistle.setBandpass(620.0f + 520.0f * e * g, 14.0f);
            }
            float w = rng.bipolar();
            raw[size_t(i)] = body.process(w) * (0.2f + 0.8f * std::pow(g, 1.6f)) +
                             whistle.process(w) * 1.6f * std::pow(g, 3.0f) * e + low.process(w) * 1.2f * g;
        }
        (ch ? s.right : s.left) = loopJoin(raw, length, samples(1.5f));
    }
    return levelled(std::move(s), 0.085f);
}

// ---- spot sounds of the forest ----

// map3_f1.wav: a woodpecker drumming on a dead trunk.
Sound woodpecker() {
    Buffer b(size_t(samples(1.3f)));
    const int knocks = 16;
    float at = 0.0f;
    for (int k = 0; k < knocks; ++k) {
        float gain = std::min(1.0f, 0.45f + 0.3f * float(k)) * (1.0f - 0.45f * float(k) / knocks);
        Buffer knock(size_t(samples(0.05f)));
        mixAt(knock, burst(0.05f, 100 + uint32_t(k), Biquad::bandpass(1050.0f, 7.0f), 0.006f), 0, 1.0f);
        mixAt(knock, burst(0.05f, 200 + uint32_t(k), Biquad::bandpass(2300.0f, 9.0f), 0.004f), 0, 0.5f);
        mixAt(knock, burst(0.05f, 300 + uint32_t(k), Biquad::bandpass(430.0f, 3.0f), 0.008f), 0, 0.7f);
        mixAt(b, knock, samples(at), gain);
        at += 0.053f - 0.0006f * float(k);
    }
    b = reverb(b, 0.35f, 0.75f, 0.4f, 0.7f);
    return mono(finish(b, 0.6f, 0.2f));
}

// map3_f2.wav: a cuckoo calling twice across the trees.
Sound cuckoo() {
    auto note = [](float f0, float f1, float d) {
        return tone(d, glide(f0, f1, d), envelope(d, 0.03f, 0.09f), {1.0f, 0.12f, 0.04f});
    };
    Buffer b(size_t(samples(1.7f)));
    for (int call = 0; call < 2; ++call) {
        float t0 = 0.95f * float(call);
        mixAt(b, note(690.0f, 668.0f, 0.2f), samples(t0));
        mixAt(b, note(562.0f, 546.0f, 0.33f), samples(t0 + 0.3f));
    }
    b = lowpassed(reverb(b, 0.25f, 0.7f, 0.5f, 0.9f), 3000.0f);
    return mono(finish(b, 0.5f, 0.3f));
}

// map3_f3.wav: a thrush's phrase from a treetop.
Sound songbird() {
    Buffer b;
    auto add = [&b](const Buffer& note, float gap) {
        b.insert(b.end(), note.begin(), note.end());
        b.insert(b.end(), size_t(samples(gap)), 0.0f);
    };
    add(birdNote(3100.0f, 4300.0f, 0.07f), 0.03f);
    add(birdNote(4300.0f, 3000.0f, 0.06f), 0.06f);
    for (int k = 0; k < 7; ++k) add(birdNote(3600.0f, 2900.0f, 0.022f), 0.014f);
    add(Buffer(), 0.05f);
    add(birdNote(2500.0f, 3300.0f, 0.13f, 28.0f, 140.0f), 0.04f);
    add(birdNote(3300.0f, 2400.0f, 0.09f), 0.0f);
    b = reverb(b, 0.3f, 0.7f, 0.45f, 0.6f);
    return mono(finish(b, 0.5f, 0.2f));
}

// map3_f4.wav: a wood pigeon's soft cooing.
Sound woodPigeon() {
    auto coo = [](float f, float d) {
        Buffer b = tone(
            d, [=](float t) { return f * (1.0f + 0.06f * std::sin(kPi * t / d)); }, envelope(d, 0.05f, 0.1f),
            {1.0f, 0.25f, 0.08f});
        mixAt(b, noise(d, 44, Biquad::bandpass(f * 2.0f, 3.0f), envelope(d, 0.04f, 0.08f)), 0, 0.05f);
        return b;
    };
    Buffer b(size_t(samples(2.1f)));
    const float notes[][3] = {{430, 0.28f, 0.0f}, {470, 0.45f, 0.36f}, {430, 0.22f, 0.9f}, {420, 0.22f, 1.3f}, {440, 0.3f, 1.6f}};
    for (const auto& n : notes) mixAt(b, coo(n[0], n[1]), samples(n[2]));
    b = lowpassed(reverb(b, 0.4f, 0.8f, 0.5f, 0.8f), 1800.0f);
    return mono(finish(b, 0.5f, 0.3f));
}

// ---- spot sounds of the water ----

// A drop falling into still water: the splash and the rising ring of its bubble.
Buffer drop(float f0, float f1, float d, uint32_t seed) {
    Buffer b = tone(
        d * 2.0f, [=](float t) { return f0 * std::pow(f1 / f0, std::min(1.0f, t / d)); },
        [=](float t) { return std::min(1.0f, t / 0.0004f) * std::exp(-t / (d * 0.4f)); });
    mixAt(b, burst(0.05f, seed, Biquad::highpass(1500.0f), 0.012f), 0, 0.3f);
    return b;
}

// map3_s1.wav: a fish jumps, splash and droplets.
Sound fishPlop() {
    Buffer b(size_t(samples(0.6f)));
    mixAt(b, drop(380.0f, 1100.0f, 0.05f, 1), 0);
    mixAt(b, drop(900.0f, 2000.0f, 0.035f, 2), samples(0.14f), 0.35f);
    mixAt(b, drop(1200.0f, 2400.0f, 0.03f, 3), samples(0.22f), 0.25f);
    mixAt(b, drop(700.0f, 1500.0f, 0.04f, 4), samples(0.31f), 0.2f);
    b = reverb(b, 0.25f, 0.5f, 0.4f, 0.4f);
    return mono(finish(b, 0.55f, 0.1f));
}

// A buzzy voice: a band-limited sawtooth through formant resonances.
Buffer voiced(float d, const Curve& freq, const Curve& amp, const std::vector<std::pair<float, float>>& formants,
              float q) {
    std::vector<float> saw;
    for (int k = 1; k <= 40; ++k) saw.push_back(1.0f / std::pow(float(k), 0.9f));
    Buffer src = tone(d, freq, amp, saw);
    Buffer out(src.size());
    for (const auto& [f, g] : formants) {
        Buffer part = src;
        Biquad bp = Biquad::bandpass(f, q);
        bp.run(part);
        mixAt(out, part, 0, g);
    }
    return out;
}

// map3_s2.wav: a frog in the reeds, "rib-bit".
Sound frog() {
    auto croak = [](int pulses, float rate, float f0) {
        Buffer b(size_t(samples(float(pulses) / rate + 0.05f)));
        for (int p = 0; p < pulses; ++p) {
            Buffer pulse = voiced(0.028f, [=](float) { return f0; }, envelope(0.028f, 0.003f, 0.015f),
                                  {{700.0f, 1.0f}, {1500.0f, 0.6f}, {300.0f, 0.3f}}, 4.0f);
            mixAt(b, pulse, samples(float(p) / rate));
        }
        return b;
    };
    Buffer b(size_t(samples(0.7f)));
    mixAt(b, croak(5, 32.0f, 150.0f), 0);
    mixAt(b, croak(3, 36.0f, 175.0f), samples(0.27f), 0.9f);
    b = reverb(b, 0.3f, 0.5f, 0.5f, 0.4f);
    return mono(finish(b, 0.55f, 0.1f));
}

// map3_s3.wav: a duck quacking on the river.
Sound duck() {
    auto quack = [](float d, float f0) {
        Buffer q = voiced(
            d, [=](float t) { return f0 * (1.0f - 0.25f * t / d); }, envelope(d, 0.01f, 0.07f),
            {{1000.0f, 1.0f}, {2200.0f, 0.6f}, {3300.0f, 0.3f}}, 5.0f);
        return highpassed(q, 400.0f);
    };
    Buffer b(size_t(samples(0.75f)));
    mixAt(b, quack(0.16f, 230.0f), 0);
    mixAt(b, quack(0.14f, 240.0f), samples(0.22f), 0.85f);
    mixAt(b, quack(0.2f, 220.0f), samples(0.44f), 0.9f);
    b = reverb(b, 0.35f, 0.7f, 0.45f, 0.5f);
    return mono(finish(b, 0.5f, 0.1f));
}

// map3_s4.wav: a sandpiper piping along the bank.
Sound sandpiper() {
    Buffer b(size_t(samples(0.9f)));
    const float starts[] = {3400.0f, 3300.0f, 3450.0f};
    for (int k = 0; k < 3; ++k) mixAt(b, birdNote(starts[k], starts[k] - 900.0f, 0.13f), samples(0.2f * float(k)));
    mixAt(b, birdNote(2600.0f, 3600.0f, 0.1f), samples(0.62f), 0.9f);
    b = reverb(b, 0.35f, 0.8f, 0.4f, 0.6f);
    return mono(finish(b, 0.45f, 0.2f));
}

// ---- spot sounds of the villages ----

// map3_p1.wav: a cow's bell as it grazes.
Sound cowbell() {
    auto clank = [](uint32_t seed) {
        Buffer b = strike(1.0f,
                          {{620.0f, 1.0f, 0.22f}, {1015.0f, 0.7f, 0.16f}, {1490.0f, 0.45f, 0.1f}, {2130.0f, 0.25f, 0.06f},
                           {3020.0f, 0.12f, 0.04f}},
                          0.7f, 0.0008f);
        mixAt(b, burst(0.01f, seed, Biquad::bandpass(3000.0f, 2.0f), 0.002f), 0, 0.4f);
        return b;
    };
    Buffer b(size_t(samples(1.8f)));
    const float at[][2] = {{0.0f, 1.0f}, {0.34f, 0.55f}, {0.52f, 0.8f}, {1.05f, 0.4f}};
    for (int k = 0; k < 4; ++k) mixAt(b, clank(50 + uint32_t(k)), samples(at[k][0]), at[k][1]);
    b = reverb(lowpassed(b, 4500.0f), 0.35f, 0.7f, 0.5f, 0.5f);
    return mono(finish(b, 0.5f, 0.2f));
}

// map3_p2.wav: someone chopping wood, with the village answering in an echo.
Sound woodChopping() {
    auto chop = [](uint32_t seed) {
        Buffer b = tone(0.12f, [](float t) { return 150.0f * (1.0f - 2.9f * t); }, [](float t) { return std::exp(-t / 0.03f); });
        mixAt(b, burst(0.09f, seed, Biquad::bandpass(720.0f, 5.0f), 0.02f), 0, 3.0f);
        mixAt(b, burst(0.09f, seed + 1, Biquad::bandpass(1550.0f, 6.0f), 0.015f), 0, 2.0f);
        mixAt(b, burst(0.02f, seed + 2, Biquad::highpass(2500.0f), 0.004f), 0, 0.5f);
        return b;
    };
    Buffer dry(size_t(samples(1.3f)));
    mixAt(dry, chop(60), 0);
    mixAt(dry, chop(70), samples(0.85f), 0.9f);
    Buffer b = dry;
    mixAt(b, lowpassed(dry, 1500.0f), samples(0.28f), 0.25f);
    b = reverb(b, 0.2f, 0.5f, 0.5f, 0.4f);
    return mono(finish(b, 0.55f, 0.1f));
}

// map3_p3.wav: the village church bell, heard across the fields.
Sound villageBell() {
    Buffer b = strike(311.0f,
                      {{0.5f, 0.5f, 2.5f}, {1.0f, 0.8f, 1.6f}, {1.19f, 0.55f, 1.2f}, {1.5f, 0.35f, 0.9f},
                       {2.0f, 0.6f, 0.8f}, {2.5f, 0.25f, 0.5f}, {2.66f, 0.2f, 0.45f}, {3.0f, 0.15f, 0.35f},
                       {4.0f, 0.08f, 0.25f}},
                      2.8f, 0.002f);
    mixAt(b, burst(0.03f, 90, Biquad::highpass(1000.0f), 0.008f), 0, 0.1f);
    b = reverb(lowpassed(b, 2500.0f), 0.3f, 0.9f, 0.5f, 0.6f);
    return mono(finish(b, 0.45f, 0.7f));
}

// ---- the mascot's voice ----

struct Line {
    const char* file;
    const char* text;
};

// What the fund's mascot says after each kind of good (or bad) news.
const Line kLines[] = {
    {"vp_def.wav", "Hooray! The forest will not be cut down. Thank you for saving it!"},
    {"vp_fir.wav", "Well done! The fire is out, and the forest is safe."},
    {"vp_epz.wav", "Great news! The vaccination has stopped the disease."},
    {"vp_win.wav", "Thank you! With your help, the animals got through the winter."},
    {"vp_gov.wav", "Oh no! The government has stopped its support for us."},
};

// Runs the synthesiser with an argument vector (no shell) and waits for it.
bool speak(const std::string& program, const std::string& text, const std::string& wavPath) {
    std::vector<std::string> args = {program, "-v", "en-us+f3", "-s", "150", "-p", "62", "-g", "2", "-w", wavPath, text};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The synthesiser's WAV as our format: mono, 22,050 Hz, silence trimmed, soft edges, a steady level.
bool voiceFromSpeech(const std::vector<uint8_t>& bytes, Buffer& out, std::string& error) {
    Pcm pcm;
    if (!decodeWav(bytes.data(), bytes.size(), pcm, &error)) return false;
    Buffer v = resample(firstChannel(pcm), pcm.rate, kRate);
    float p = peak(v);
    if (v.empty() || p <= 0.0f) {
        error = "the speech is silent";
        return false;
    }
    size_t first = 0, last = v.size();
    while (first < v.size() && std::fabs(v[first]) < p * 0.01f) ++first;
    while (last > first && std::fabs(v[last - 1]) < p * 0.01f) --last;
    size_t pad = size_t(samples(0.02f));
    first = first > pad ? first - pad : 0;
    last = std::min(v.size(), last + pad);
    out.assign(v.begin() + long(first), v.begin() + long(last));
    out = highpassed(out, 70.0f);
    fadeEdges(out, 0.01f, 0.02f);
    normalisePeak(out, 0.8f);
    return true;
}

// In place of a spoken line when there is no synthesiser: a short, friendly two-note call.
Buffer voiceStandIn(int index) {
    Buffer b(size_t(samples(0.9f)));
    float up = index == 4 ? 0.84f : 1.26f; // the bad news falls, the good news rises
    mixAt(b, marimba(587.3f, 0.6f, 300 + uint32_t(index)), 0);
    mixAt(b, marimba(587.3f * up, 0.7f, 310 + uint32_t(index)), samples(0.16f));
    return finish(b, 0.6f, 0.1f);
}

// ---- the table ----

struct Made {
    const char* file;
    Sound (*make)();
};

const Made kSounds[] = {
    {"checkvol.wav", checkVolume}, {"map3_sbk.wav", waterLoop}, {"map3_s1.wav", fishPlop},
    {"map3_s2.wav", frog},         {"map3_s3.wav", duck},       {"map3_s4.wav", sandpiper},
    {"map3_fbk.wav", forestLoop},  {"map3_f1.wav", woodpecker}, {"map3_f2.wav", cuckoo},
    {"map3_f3.wav", songbird},     {"map3_f4.wav", woodPigeon}, {"map3_pbk.wav", meadowLoop},
    {"map3_p1.wav", cowbell},      {"map3_p2.wav", woodChopping}, {"map3_p3.wav", villageBell},
    {"map1_sbk.wav", windLoop},    {"btn_cmn.wav", buttonClick}, {"btn_acc.wav", buttonAccept},
    {"btn_ofc.wav", buttonOffice}, {"msg.wav", messageChime},
};

struct Options {
    std::string outDir, espeak, plotDir;
    bool verbose = false;
};

bool save(const Options& o, const char* file, const Sound& s) {
    Buffer frames = s.stereo() ? interleave(s.left, s.right) : s.left;
    int channels = s.stereo() ? 2 : 1;
    std::string error;
    if (!tg::writeFile(o.outDir + "/" + file, encodeWav16(toPcm16(frames), channels, kRate), &error)) {
        std::fprintf(stderr, "sound_art: %s: %s\n", file, error.c_str());
        return false;
    }
    if (o.verbose)
        std::printf("%-13s %s %6.2f s  peak %6.1f dB  rms %6.1f dB\n", file, channels == 2 ? "stereo" : "mono  ",
                    double(s.left.size()) / kRate, 20.0 * std::log10(std::max(1e-9f, std::max(peak(s.left), peak(s.right)))),
                    20.0 * std::log10(std::max(1e-9f, std::max(rms(s.left), rms(s.right)))));
    if (!o.plotDir.empty()) {
        std::string png = o.plotDir + "/" + std::string(file, std::strlen(file) - 4) + ".png";
        if (!plotSound(png, frames, channels, &error)) std::fprintf(stderr, "sound_art: %s: %s\n", png.c_str(), error.c_str());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--espeak" && i + 1 < argc) o.espeak = argv[++i];
        else if (a == "--plot" && i + 1 < argc) o.plotDir = argv[++i];
        else if (a == "--verbose") o.verbose = true;
        else if (o.outDir.empty() && a.rfind("--", 0) != 0) o.outDir = a;
        else {
            std::fprintf(stderr, "usage: sound_art <out-dir> [--espeak <program>] [--plot <png-dir>] [--verbose]\n");
            return 2;
        }
    }
    if (o.outDir.empty()) {
        std::fprintf(stderr, "usage: sound_art <out-dir> [--espeak <program>] [--plot <png-dir>] [--verbose]\n");
        return 2;
    }
    bool ok = true;
    for (const Made& m : kSounds) ok = save(o, m.file, m.make()) && ok;

    int index = 0;
    for (const Line& line : kLines) {
        Buffer voice;
        if (!o.espeak.empty()) {
            std::string tmp = o.outDir + "/" + line.file + ".speech";
            std::vector<uint8_t> bytes;
            std::string error;
            if (!speak(o.espeak, line.text, tmp) || !tg::readFile(tmp, bytes, &error) ||
                !voiceFromSpeech(bytes, voice, error)) {
                std::fprintf(stderr, "sound_art: %s: the speech synthesiser failed %s\n", line.file, error.c_str());
                ok = false;
            }
            unlink(tmp.c_str());
        } else {
            voice = voiceStandIn(index);
        }
        ok = save(o, line.file, mono(std::move(voice))) && ok;
        ++index;
    }
    return ok ? 0 : 1;
}

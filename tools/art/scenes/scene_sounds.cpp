// scene_sounds <output folder>
// The sounds of the intro and outro scenes, synthesised: footsteps in the snow and jumps, the
// leopards' calls, the four seasons' background loops, a distant shot and forest birds.
#include <cmath>
#include <cstdio>
#include <string>

#include "synth.h"
#include "tg/file_io.h"
#include "wav_file.h"

using namespace snd;

namespace {

// The buffer is taken by value, so the peak scaling works on a copy. Each file ends up with its
// loudest sample at 0.8, so the gains used in the builders below set the balance within a sound,
// not between files.
bool write(const std::string& folder, const std::string& name, Buffer b) {
    normalisePeak(b, 0.8f);
    std::string error;
    const std::vector<uint8_t> wav = encodeWav16(toPcm16(b), 1, kRate);
    if (!tg::writeFile(folder + "/" + name, wav, &error)) {
        std::fprintf(stderr, "scene_sounds: %s\n", error.c_str());
        return false;
    }
    return true;
}

// A curve that ignores time, for tones whose pitch stays put.
Curve flat(float v) {
    return [v](float) { return v; };
}

// A soft crunch: low noise that decays fast.
Buffer step(uint32_t seed, float pitch) {
    // The second factor makes the sound start from zero and the first lets it die: the envelope
    // peaks about 7 ms in and is below 1 per cent at 0.16 s, so cutting it there is not heard.
    Buffer b = noise(0.16f, seed, Biquad::bandpass(pitch, 1.2f), [](float t) { return std::exp(-t * 30.0f) * (1 - std::exp(-t * 400.0f)); });
    fadeEdges(b, 0.002f, 0.02f);
    return b;
}

Buffer jump(uint32_t seed, bool land) {
    // The take-off's half sine spans 0.35 s, the length of its noise, so it swells from silence
    // and returns to it. The landing starts at full level and decays instead.
    Buffer b = noise(land ? 0.25f : 0.35f, seed, Biquad::lowpass(land ? 300.0f : 900.0f),
                     [land](float t) { return land ? std::exp(-t * 18.0f) : std::sin(std::min(t / 0.35f, 1.0f) * 3.14159f); }, true);
    if (land) mixAt(b, tone(0.2f, flat(70.0f), [](float t) { return std::exp(-t * 20.0f); }), 0, 0.8f);
    fadeEdges(b, 0.003f, 0.03f);
    return b;
}

// A leopard's chuff or a low growl: a rough low tone through a vocal band.
Buffer leopardCall(int kind) {
    // Kinds run from 0 to 4. The first three are short and pulse in loudness, the last two are
    // long and steady. Kind 4 also climbs: 118 Hz at the start becomes about 160 Hz after 1.2 s,
    // before the wobble.
    const float d = kind < 3 ? 0.5f : 1.2f;
    const float f0 = 70.0f + kind * 12.0f;
    Buffer b = tone(
        d, [=](float t) { return f0 * (1.0f + 0.15f * std::sin(t * 23.0f)) * (kind == 4 ? 1.0f + t * 0.3f : 1.0f); },
        [=](float t) { return attackRelease(t, d, 0.04f, d * 0.5f) * (kind < 3 ? 0.6f + 0.4f * std::sin(t * 40.0f) : 1.0f); },
        {1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.18f, 0.12f});
    mixAt(b, noise(d, 50 + kind, Biquad::bandpass(500.0f, 0.8f), [=](float t) { return attackRelease(t, d, 0.02f, d * 0.5f) * 0.4f; }), 0);
    Biquad body = Biquad::lowpass(1400.0f);
    // Filtered after the breath noise is mixed in, so that voice and breath share one dull colour.
    body.run(b);
    return reverb(b, 0.2f, 0.6f, 0.5f, 0.4f);
}

Buffer birdNote(float f0, float f1, float d) {
    return tone(d, [=](float t) { return f0 + (f1 - f0) * t / d; }, [=](float t) { return attackRelease(t, d, 0.005f, 0.01f); }, {1.0f, 0.06f});
}

Buffer birds(uint32_t seed, int calls, float length) {
    Buffer b(size_t(samples(length)), 0.0f);
    Rng rng(seed);
    for (int k = 0; k < calls; ++k) {
        Buffer call;
        const float base = rng.range(2400.0f, 4200.0f);
        const int notes = rng.range(2, 6);
        for (int n = 0; n < notes; ++n) {
            Buffer note = birdNote(base * rng.range(0.9f, 1.3f), base * rng.range(0.7f, 1.1f), rng.range(0.04f, 0.12f));
            call.insert(call.end(), note.begin(), note.end());
            call.insert(call.end(), size_t(samples(rng.range(0.03f, 0.08f))), 0.0f);
        }
        // A call may start as late as the last sample, so it is mixed wrapped: what runs past the
        // end goes on at the start, and the loop has no cut bird.
        mixWrapped(b, reverb(call, 0.3f, 0.7f, 0.5f, 0.3f), rng.range(0, int(b.size()) - 1), rng.range(0.2f, 0.5f));
    }
    return b;
}

// A background loop of a season.
Buffer background(int season) {
    const float len = 8.0f;
    const int fade = samples(0.5f);
    // Half a second longer than the loop, which gives loopJoin the surplus it needs for its
    // cross-fade. The swell takes about 4 s, so two of them fit the 8 s and the wind's level
    // agrees at the join.
    Buffer wind = noise(len + 0.5f, 900 + season, Biquad::lowpass(season == 0 ? 500.0f : 300.0f),
                        [season](float t) { return (season == 0 ? 0.6f : 0.3f) * (0.6f + 0.4f * std::sin(t * 0.785f * 2.0f)); }, true);
    Buffer b = loopJoin(wind, samples(len), fade);
    if (season == 1) mixAt(b, birds(11, 10, len), 0, 0.9f);
    if (season == 2) {
        // Crickets: fast pulses of a high tone.
        Buffer c = tone(len, flat(4200.0f), [](float t) { return std::sin(t * 2 * 3.14159f * 28.0f) > 0.3f ? 0.12f : 0.0f; });
        mixAt(b, c, 0);
        mixAt(b, birds(12, 4, len), 0, 0.5f);
    }
    if (season == 3) {
        Buffer leaves = noise(len, 77, Biquad::highpass(2500.0f), [](float t) { return 0.12f * (0.5f + 0.5f * std::sin(t * 1.3f)); });
        mixAt(b, leaves, 0);
        mixAt(b, birds(13, 3, len), 0, 0.4f);
    }
    // Zero lengths on purpose: fading a loop's ends would leave a dip at each repeat.
    fadeEdges(b, 0.0f, 0.0f);
    return b;
}

Buffer shot() {
    Buffer b = noise(0.08f, 5, Biquad::lowpass(4000.0f), [](float t) { return std::exp(-t * 60.0f); });
    mixAt(b, tone(0.3f, flat(60.0f), [](float t) { return std::exp(-t * 12.0f); }), 0, 0.7f);
    // Silence is added before the reverb, so the echo has room to die away.
    b.resize(size_t(samples(1.6f)), 0.0f);
    b = reverb(b, 0.6f, 0.95f, 0.4f, 1.2f);
    fadeEdges(b, 0.001f, 0.2f);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_sounds <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    // In the lines below write() stands before "&& ok", so one failed file does not stop the
    // others from being written; the exit code still tells of it.
    bool ok = true;
    ok = write(out, "in_step1.wav", step(1, 700.0f)) && ok;
    ok = write(out, "in_step2.wav", step(2, 560.0f)) && ok;
    ok = write(out, "in_jump1.wav", jump(3, false)) && ok;
    ok = write(out, "in_jump2.wav", jump(4, true)) && ok;
    for (int i = 1; i <= 5; ++i) ok = write(out, "in_leos" + std::to_string(i) + ".wav", leopardCall(i - 1)) && ok;
    for (int i = 1; i <= 4; ++i) ok = write(out, "in_bkg" + std::to_string(i) + ".wav", background(i - 1)) && ok;
    ok = write(out, "in_shot.wav", shot()) && ok;
    for (int i = 1; i <= 4; ++i) ok = write(out, "fo_" + std::to_string(i) + ".wav", birds(40 + i, 1, 1.5f)) && ok;
    return ok ? 0 : 1;
}

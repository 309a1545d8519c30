// foto_sounds <output folder>
// The camera's sounds of the photo safari, synthesised: the shutter's click, the chime of a good
// photo and the soft beep with which the camera locks on to an animal.
#include <cmath>
#include <cstdio>
#include <string>

#include "synth.h"
#include "tg/file_io.h"
#include "wav_file.h"

using namespace snd;

namespace {

bool write(const std::string& folder, const std::string& name, Buffer b) {
    normalisePeak(b, 0.8f);
    std::string error;
    if (!tg::writeFile(folder + "/" + name, encodeWav16(toPcm16(b), 1, kRate), &error)) {
        std::fprintf(stderr, "foto_sounds: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Two short clacks of the shutter: the blades open, then shut.
Buffer shutter() {
    Buffer b = noise(0.03f, 71, Biquad::bandpass(3200.0f, 1.4f), [](float t) { return std::exp(-t * 180.0f); });
    Buffer second = noise(0.05f, 72, Biquad::bandpass(2200.0f, 1.2f), [](float t) { return std::exp(-t * 120.0f); });
    Buffer out(size_t(samples(0.14f)), 0.0f);
    mixAt(out, b, 0);
    mixAt(out, second, samples(0.065f), 0.9f);
    fadeEdges(out, 0.001f, 0.01f);
    return out;
}

Buffer chime() {
    Buffer out(size_t(samples(0.6f)), 0.0f);
    const float notes[2] = {1046.5f, 1568.0f};
    for (int i = 0; i < 2; ++i) {
        const float f = notes[i];
        mixAt(out, tone(0.45f, [f](float) { return f; }, [](float t) { return std::exp(-t * 7.0f) * (1 - std::exp(-t * 300.0f)); },
                        {1.0f, 0.3f, 0.12f}),
              samples(0.09f * float(i)), 0.7f);
    }
    return reverb(out, 0.25f, 0.4f, 0.5f, 0.3f);
}

Buffer lockOn() {
    Buffer out = tone(0.12f, [](float t) { return 880.0f + t * 1200.0f; },
                      [](float t) { return attackRelease(t, 0.12f, 0.005f, 0.05f); }, {1.0f, 0.2f});
    fadeEdges(out, 0.002f, 0.02f);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: foto_sounds <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    bool ok = write(out, "fo_click.wav", shutter());
    ok = write(out, "fo_ok.wav", chime()) && ok;
    ok = write(out, "fo_targ.wav", lockOn()) && ok;
    return ok ? 0 : 1;
}
